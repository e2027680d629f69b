#pragma once
// Turns records into their files and back: the record's JSON text, enciphered with the storage
// key, armoured as Base64, one line. Files live in the persistent data folder.

#include "game/persist/Storage.h"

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
    /// silently; an unreadable one is logged and also leaves `data` as it is.
    template <class T>
    static void Load(T& data) {
        T fresh;
        if (ReadFile(data, fresh)) data = std::move(fresh);
    }

    /// Writes the record to its file. The write is atomic: when it fails (logged), the previous
    /// file is left whole.
    template <class T>
    static bool Save(T& data) {
        return SaveRecord(data);
    }

    /// The record's JSON text: no spaces, members in file order.
    static std::string ToJsonText(const Storage& data);
    /// Reads JSON text into `fresh` (a default-constructed record of the same kind). False with
    /// `error` when the text is not a JSON object or a member has the wrong shape.
    static bool FromJsonText(const std::string& text, Storage& fresh, std::string& error);

    /// Load's work for any kind: true when `fresh` now holds the file's record. Keeps
    /// Storage::LoadingName set to the kind's name for the duration.
    static bool ReadFile(Storage& current, Storage& fresh);
    /// Save's work for any kind.
    static bool SaveRecord(Storage& data);
};

}  // namespace ostra
