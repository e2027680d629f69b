#pragma once
// Base of every record kind kept between runs. Each kind is one file named after the kind
// (GetName() + ".dat"); StorageHelp turns a record into that file and back.

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace ostra {

class Storage {
public:
    virtual ~Storage() = default;

    /// Name of the record kind whose file is being read right now, "" otherwise.
    static inline std::string LoadingName;

    /// The record kind's name, which is also its file name without extension.
    virtual std::string GetName() const = 0;
    /// Hooks around loading and saving; empty here.
    virtual void BeforeLoad() {}
    virtual void AfterLoad() {}
    virtual void AfterSave() {}

    /// Writes the record to its file at once; false (after logging) when the write failed.
    bool Save();
    /// True while this record kind's own file is being read.
    bool IsLoading() const;
    /// The record as a JSON object, members in file order.
    nlohmann::ordered_json GetJObject() const;
    /// GetJObject() without its "Version" member.
    nlohmann::ordered_json GetServerData() const;
    /// There is no server copy of any record: this does nothing.
    void SaveToServer(bool isAddExtra);

    /// Appends every persisted member to the object `o`: public fields in declaration order,
    /// then readable properties.
    virtual void WriteMembers(nlohmann::ordered_json& o) const = 0;
    /// Assigns each member present in `o` (an object); absent ones keep their values, unknown
    /// ones and read-only properties are ignored. Throws std::exception with a message when a
    /// member has the wrong shape; the loader reports it and drops the half-read record.
    virtual void ReadMembers(const nlohmann::ordered_json& o) = 0;

protected:
    Storage() = default;
    Storage(const Storage&) = default;
    Storage& operator=(const Storage&) = default;
    Storage(Storage&&) = default;
    Storage& operator=(Storage&&) = default;
};

}  // namespace ostra
