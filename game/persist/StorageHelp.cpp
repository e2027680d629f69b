/*
 * Moves records between memory and their enciphered files. Loading deciphers and parses into a
 * fresh record, which replaces the live one only on success. A file that was present but failed is
 * remembered by path, and that mark makes the next save look at it again: it is merged if readable
 * now, otherwise set aside, and only then overwritten. The marks live in one map shared by loads
 * and saves, with no locking here.
 */
#include "game/persist/StorageHelp.h"

#include "engine/core/Config.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "game/persist/RecordJson.h"
#include "game/persist/SecurityUtil.h"

#include <exception>
#include <map>
#include <memory>
#include <stdexcept>

namespace ostra {
namespace {

// Records whose file was there at load but could not be read, by file path, with what it takes
// to copy and assign a record of that kind.
struct Unread {
    // Plain function pointers made by Load<T>, where the concrete type is known. They let
    // SaveRecord, which sees only Storage, copy and assign the whole record without slicing it.
    std::unique_ptr<Storage> (*copy)(const Storage&);
    void (*assign)(Storage&, Storage&&);
};
std::map<std::string, Unread>& UnreadFiles() {
    static std::map<std::string, Unread> files;
    return files;
}

// Moves `path` to "<path>.bad", shifting the older ones up and dropping the oldest.
bool KeepAside(const std::string& path, std::string& kept) {
    auto name = [&](int i) { return path + ".bad" + (i == 0 ? std::string() : "." + std::to_string(i)); };
    engine::FileSystem::Delete(name(StorageHelp::kKeptUnreadable - 1));
    // Goes from the oldest down so that each target name is already free. With three kept,
    // ".bad.2" is deleted, ".bad.1" becomes ".bad.2" and ".bad" becomes ".bad.1", which frees
    // ".bad" for the new file.
    for (int i = StorageHelp::kKeptUnreadable - 2; i >= 0; --i)
        if (engine::FileSystem::Exists(name(i))) engine::FileSystem::Rename(name(i), name(i + 1));
    kept = name(0);
    return engine::FileSystem::Rename(path, kept);
}

// Without a configured key nothing could be read back, so refuse rather than invent one.
bool HaveKey(const std::string& key, std::string& error) {
    if (!key.empty()) return true;
    error = std::string("the storage key is not configured (setting ") + StorageHelp::kKeySetting + ")";
    return false;
}

}  // namespace

std::string StorageHelp::StorageKey() { return engine::Config::GetString(kKeySetting); }

std::string StorageHelp::GetDataFilePath(const Storage& data) {
    return engine::FileSystem::Combine(engine::Application::persistentDataPath(), data.GetName() + ".dat");
}

std::string StorageHelp::ToJsonText(const Storage& data) { return data.GetJObject().dump(); }

bool StorageHelp::FromJsonText(const std::string& text, Storage& fresh, std::string& error) {
    try {
        RecordJson::Json j;
        engine::JsonText::Error parseError;
        if (!engine::JsonText::Parse(text, j, parseError)) {
            error = parseError.reason;
            return false;
        }
        if (j.is_null()) {
            error = "the record text is null";
            return false;
        }
        if (!j.is_object()) {
            error = "the record text is not a JSON object";
            return false;
        }
        // May throw with some members already assigned. The catch below turns that into false, and
        // the caller must then discard `fresh`.
        fresh.ReadMembers(j);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool StorageHelp::ReadFile(Storage& current, Storage& fresh, bool* present) {
    const std::string name = current.GetName();
    // Set before the hooks and member reads so that IsLoading() answers true inside them. It is
    // reset after the try block, so a caught exception clears it too.
    Storage::LoadingName = name;
    bool loaded = false;
    std::string error;
    if (present) *present = false;
    try {
        const std::string path = GetDataFilePath(current);
        // A new attempt cancels the mark of an earlier one; Load sets it again if this read fails
        // as well.
        UnreadFiles().erase(path);
        if (int n = engine::FileSystem::RemoveTemporaries(path); n > 0)
            engine::Log::Info("DataMng: removed " + std::to_string(n) +
                              " temporary file(s) of an interrupted save of " + name);
        // A missing file leaves `error` empty, so the result is false with nothing logged. That is
        // how a first run keeps its defaults.
        if (engine::FileSystem::Exists(path)) {
            if (present) *present = true;
            current.BeforeLoad();
            std::string crypted, text;
            const std::string key = StorageKey();
            if (!engine::FileSystem::ReadAllText(path, crypted)) {
                error = "cannot read " + path;
            } else if (HaveKey(key, error) && SecurityUtil::TryDecrypt(crypted, key, text, error) &&
                       FromJsonText(text, fresh, error)) {
                // Runs on the fresh record, before Load moves it over the live one, while
                // BeforeLoad ran on the live record. An exception here also counts as a failed
                // load.
                fresh.AfterLoad();
                loaded = true;
            }
        }
    } catch (const std::exception& e) {
        loaded = false;
        error = e.what();
    }
    if (!loaded && !error.empty()) engine::Log::Error("DataMng Load Fail: " + error + ",FileName:" + name);
    Storage::LoadingName = "";
    return loaded;
}

void StorageHelp::HoldUnread(const Storage& data, CopyFn copy, AssignFn assign) {
    UnreadFiles()[GetDataFilePath(data)] = {copy, assign};
}

bool StorageHelp::LookAgain(Storage& data, const std::string& path, CopyFn copy, AssignFn assign) {
    const std::string name = data.GetName();
    if (!engine::FileSystem::Exists(path)) return true;  // gone meanwhile: nothing to lose
    // Reading goes into a copy of the live record, so members absent from the file keep their
    // values in memory and members present in it win. If the read fails half-way, only the copy is
    // spoilt.
    std::unique_ptr<Storage> merged = copy(data);
    if (ReadFile(data, *merged)) {
        assign(data, std::move(*merged));
        engine::Log::Warning("DataMng: " + name +
                             " could not be read at start but can now; its records are merged before saving");
        return true;
    }
    std::string kept;
    if (KeepAside(path, kept)) {
        engine::Log::Error("DataMng: " + name + " could not be read; the file is kept as " + kept +
                           " and replaced");
        return true;
    }
    engine::Log::Error("DataMng Save Fail: " + path +
                       " could not be read and cannot be kept aside; it is not replaced");
    return false;
}

bool StorageHelp::SaveRecord(Storage& data) {
    std::string error;
    try {
        const std::string path = GetDataFilePath(data);
        const std::string key = StorageKey();
        std::string crypted;
        if (HaveKey(key, error) && SecurityUtil::TryEncrypt(ToJsonText(data), key, crypted, error)) {
            // Only once a save could be written at all is a file that was not read looked at.
            if (auto it = UnreadFiles().find(path); it != UnreadFiles().end()) {
                // Copied out because erasing the entry invalidates `it`. With the entry gone, a
                // save made from a load hook during the second look does not start another one.
                const Unread unread = it->second;
                UnreadFiles().erase(it);
                if (!LookAgain(data, path, unread.copy, unread.assign)) {
                    UnreadFiles()[path] = unread;  // the next save tries again
                    // LookAgain has already logged the reason, so this skips the common error
                    // line, where `error` would be empty.
                    return false;
                }
                // The first cipher text was made before the look, which may have merged the file's
                // members into `data`. Writing that older text would lose them.
                if (!SecurityUtil::TryEncrypt(ToJsonText(data), key, crypted, error))
                    throw std::runtime_error(error);
            }
            // Temporary file + rename: a failed or interrupted write never damages the old file.
            if (engine::FileSystem::WriteAllText(path, crypted)) {
                data.AfterSave();
                return true;
            }
            error = "cannot write " + path;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::Log::Error("DataMng Save Fail: " + error);
    return false;
}

}  // namespace ostra
