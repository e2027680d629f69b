#pragma once
// Turns records into their files and back: the record's JSON text, enciphered with the storage
// key, armoured as Base64, one line. Files live in the persistent data folder.

#include "game/persist/Storage.h"

#include <memory>
#include <string>
#include <utility>

namespace ostra {

class StorageHelp {
public:
    /// Settings key of the file cipher's key (16 ASCII characters).
    static constexpr const char* kKeySetting = "storage.key";

    /// The file cipher's key from the build settings; "" when it is not configured.
    static std::string StorageKey();
    /// Persistent data folder + "/" + data.GetName() + ".dat".
    static std::string GetDataFilePath(const Storage& data);

    /// Replaces `data` by the record read from its file. A missing file leaves `data` as it is,
    /// silently; an unreadable one is logged and also leaves `data` as it is, and the first save
    /// of that record looks at the file again before replacing it (see SaveRecord).
    template <class T>
    static void Load(T& data) {
        T fresh;
        bool present = false;
        if (ReadFile(data, fresh, &present)) {
            data = std::move(fresh);
        } else if (present) {
            HoldUnread(
                data,
                [](const Storage& current) -> std::unique_ptr<Storage> {
                    return std::make_unique<T>(static_cast<const T&>(current));
                },
                [](Storage& current, Storage&& merged) {
                    static_cast<T&>(current) = std::move(static_cast<T&>(merged));
                });
        }
    }

    /// Writes the record to its file. The write is atomic: when it fails (logged), the previous
    /// file is left whole.
    template <class T>
    static bool Save(T& data) {
        return SaveRecord(data);
    }

    /// How many files that could not be read are kept beside their record ("<file>.bad" the
    /// newest, then "<file>.bad.1", ...).
    static constexpr int kKeptUnreadable = 3;

    /// The record's JSON text: no spaces, members in file order.
    static std::string ToJsonText(const Storage& data);
    /// Reads JSON text into `fresh` (a default-constructed record of the same kind). False with
    /// `error` when the text is not a JSON object or a member has the wrong shape.
    static bool FromJsonText(const std::string& text, Storage& fresh, std::string& error);

    /// Load's work for any kind: true when `fresh` now holds the file's record. Keeps
    /// Storage::LoadingName set to the kind's name for the duration. `present` (when given) says
    /// whether there was a file to read. Temporary files of saves killed half-way are removed.
    static bool ReadFile(Storage& current, Storage& fresh, bool* present = nullptr);
    /// Save's work for any kind. When the record's file was there at its load but could not be
    /// read (no free file descriptor, an I/O error, damage), it is read again first: if it loads
    /// now, its members are read over the record in memory as loading reads them over the
    /// defaults, and the merged record is written; if not, the file is kept beside as
    /// "<file>.bad" (logged) and then replaced. A file that cannot be kept aside is not replaced.
    static bool SaveRecord(Storage& data);

private:
    using CopyFn = std::unique_ptr<Storage> (*)(const Storage&);
    using AssignFn = void (*)(Storage&, Storage&&);
    static void HoldUnread(const Storage& data, CopyFn copy, AssignFn assign);
    static bool LookAgain(Storage& data, const std::string& path, CopyFn copy, AssignFn assign);
};

}  // namespace ostra
