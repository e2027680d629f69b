#pragma once
// The display texts, each in Chinese and English, keyed by text id.

#include "game/data/DataColumn.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class TStrInfo;

class OstraStringTemplate final : public RecordTable<TStrInfo> {
public:
    static constexpr std::string_view TableName = "OstraStringTemplate";

    /// What a record is given to resolve ids into its own table.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const TStrInfo* GetTStrInfo(int id) = 0;
    };
    /// The table's getter: one function bound to the table's own lookup.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(std::function<const TStrInfo*(int)> getter) : getter_(std::move(getter)) {}
        const TStrInfo* GetTStrInfo(int id) override { return getter_(id); }

    private:
        std::function<const TStrInfo*(int)> getter_;
    };

    OstraStringTemplate();
    ~OstraStringTemplate() override;

    /// The record with this id, stamped with the current version; null when there is none.
    const TStrInfo* GetTStrInfo(int id);
    /// Appends every record in id order to `list` (not cleared first); answers the table size.
    int GetTStrInfoItems(std::vector<const TStrInfo*>& list);
    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;
};

/// One display text in both languages.
class TStrInfo {
public:
    int32_t id() const { return _Id; }
    const std::string& strchinese() const { return _Strchinese; }
    const std::string& strenglish() const { return _Strenglish; }

    /// Stamps the table version (written only when it differs); answers the record itself.
    TStrInfo* Init(int version, OstraStringTemplate::IDataGetter* getter);
    /// One-line dump: "[TStrInfo]{id:..., ...}" with the columns in table order.
    std::string ToString() const;
    /// The column layout, in table order.
    static std::span<const DataColumn<TStrInfo>> Columns();

private:
    int32_t _Id = 0;
    std::string _Strchinese;
    std::string _Strenglish;

public:
    /// The table version this record was last stamped with (0 until first handed out).
    int32_t mVersion = 0;
};

}  // namespace ostra
