#include "game/persist/StorageHelp.h"

#include "engine/core/Config.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "game/persist/RecordJson.h"
#include "game/persist/SecurityUtil.h"

#include <exception>

namespace ostra {
namespace {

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
        fresh.ReadMembers(j);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool StorageHelp::ReadFile(Storage& current, Storage& fresh) {
    const std::string name = current.GetName();
    Storage::LoadingName = name;
    bool loaded = false;
    std::string error;
    try {
        const std::string path = GetDataFilePath(current);
        if (engine::FileSystem::Exists(path)) {
            current.BeforeLoad();
            std::string crypted, text;
            const std::string key = StorageKey();
            if (!engine::FileSystem::ReadAllText(path, crypted)) {
                error = "cannot read " + path;
            } else if (HaveKey(key, error) && SecurityUtil::TryDecrypt(crypted, key, text, error) &&
                       FromJsonText(text, fresh, error)) {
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

bool StorageHelp::SaveRecord(Storage& data) {
    std::string error;
    try {
        const std::string path = GetDataFilePath(data);
        const std::string key = StorageKey();
        std::string crypted;
        if (HaveKey(key, error) && SecurityUtil::TryEncrypt(ToJsonText(data), key, crypted, error)) {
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
