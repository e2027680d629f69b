/*
 * Plays the part of the account service with a random id kept in a small JSON file. The sign-in
 * and profile calls wait one frame and then go through LocalId, which reads the file or creates
 * it. Login and LoginWithTapTap set an in-memory flag that GetAccessToken and GetProfile require,
 * so one of them must succeed first in each run. The play-time methods just record the callback,
 * the user and whether a session is running.
 */
#include "game/platform/DesktopTapSdk.h"

#include "engine/async/Async.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace ostra {

namespace {

std::unique_ptr<ITapSdk>& Slot() {
    static std::unique_ptr<ITapSdk> sdk;
    return sdk;
}

// Matches what LocalId writes: 16 random bytes at two hex digits each make 32 characters.
// Upper-case digits pass too.
bool IsLocalId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string TapProfile::ToJson() const {
    nlohmann::ordered_json o;
    o["name"] = name;
    o["openid"] = openid;
    o["unionid"] = unionid;
    return o.dump();
}

ITapSdk& ITapSdk::Current() {
    if (!Slot()) Slot() = std::make_unique<DesktopTapSdk>();
    return *Slot();
}

void ITapSdk::SetCurrent(std::unique_ptr<ITapSdk> sdk) { Slot() = std::move(sdk); }

std::string DesktopTapSdk::ProfilePath() {
    return engine::FileSystem::Combine(engine::Application::persistentDataPath(), "TapLocalProfile.json");
}

std::string DesktopTapSdk::LocalId() {
    std::string text;
    if (engine::FileSystem::ReadAllText(ProfilePath(), text)) {
        nlohmann::json j;
        engine::JsonText::Error error;
        // The order of the tests matters: the object and key checks come before the value is
        // indexed, and the text check before it is read as a string. A file that cannot be read
        // skips this block, so a first run gives no damage warning.
        if (engine::JsonText::Parse(text, j, error) && j.is_object() && j.contains("openid") &&
            j["openid"].is_string() && IsLocalId(j["openid"]))
            return j["openid"].get<std::string>();
        engine::Log::Warning("DesktopTapSdk: the local profile file is damaged; making a new id");
    }
    std::string bytes;
    if (!engine::Crypto::RandomBytes(16, bytes)) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // The loop variable is unsigned so that the shift gives an index from 0 to 15. Byte 0xA7
    // becomes "a7": 0xA7 >> 4 is 10 and 0xA7 & 15 is 7.
    for (unsigned char b : bytes) {
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 15]);
    }
    nlohmann::json o;
    o["openid"] = id;
    if (!engine::FileSystem::WriteAllText(ProfilePath(), o.dump())) {
        engine::Log::Warning("DesktopTapSdk: cannot save the local profile");
        // An id that could not be saved is not handed out, because the next call would make a
        // different one and the player would change identity within a run.
        return {};
    }
    return id;
}

void DesktopTapSdk::TapBootstrapInit(const TapConfig&) {
    engine::Log::Info("DesktopTapSdk: no account service on this platform; sign-in gives a local profile");
}

void DesktopTapSdk::AntiAddictionInit(const AntiAddictionConfig&,
                                      std::function<void(int, std::string)> callback) {
    callback_ = std::move(callback);
}

void DesktopTapSdk::TapLoginInit(const std::string&) {}

engine::Task<AccessToken> DesktopTapSdk::Login() {
    co_await engine::Async::NextFrame();
    if (LocalId().empty()) throw TapException(-1, "no local profile");
    signedIn_ = true;
    co_return AccessToken{"local", "local"};
}

engine::Task<TapProfile> DesktopTapSdk::FetchProfile() {
    co_await engine::Async::NextFrame();
    std::string id = LocalId();
    // There is no signed-in check here, unlike in GetProfile, so a profile can be fetched even
    // when Login has not succeeded.
    if (id.empty()) throw TapException(-1, "no local profile");
    co_return TapProfile{"Local player", id, id};
}

void DesktopTapSdk::AntiAddictionStartup(const std::string& userIdentifier) {
    engine::Log::Info("DesktopTapSdk: play-time limits are not enforced on this platform");
    running_ = true;
    user_ = userIdentifier;
}

// The user stays stored, but startedFor needs both the flag and the user, so it answers false from
// here on.
void DesktopTapSdk::AntiAddictionLeaveGame() { running_ = false; }

engine::Task<AccessToken> DesktopTapSdk::GetAccessToken() {
    co_await engine::Async::NextFrame();
    if (!signedIn_) throw TapException(-1, "not signed in");
    co_return AccessToken{"local", "local"};
}

engine::Task<TapProfile> DesktopTapSdk::GetProfile() {
    co_await engine::Async::NextFrame();
    if (!signedIn_) throw TapException(-1, "not signed in");
    std::string id = LocalId();
    co_return TapProfile{"Local player", id, id};
}

engine::Task<TDSUser> DesktopTapSdk::LoginWithTapTap() {
    co_await engine::Async::NextFrame();
    std::string id = LocalId();
    if (id.empty()) throw TapException(-1, "no local profile");
    signedIn_ = true;
    co_return TDSUser{id};
}

}  // namespace ostra
