/*
 * Drives the account SDK from set-up to the start of play-time limits. Awake checks the settings
 * and starts InitAnti, which registers the kit's callback and launches TapLoginIn; that signs in,
 * fetches the profile and calls StartAnti with its openid. OnLoginClicked is a separate path that
 * first tries the stored sign-in and then a fresh login. The paths share userIdentifier, while
 * started_ pairs each start of the kit with a stop on quit.
 */
#include "game/platform/TapTapAntiAddiction.h"

#include "engine/async/Async.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "game/platform/ITapSdk.h"

#include <fmt/format.h>

#include <cctype>
#include <exception>

namespace ostra {

namespace {

// An empty string passes, so callers must check the length themselves, as InitTapSdk does.
bool AllOf(const std::string& s, bool lowerOnly) {
    for (char c : s) {
        bool ok = std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'z') ||
                  (!lowerOnly && c >= 'A' && c <= 'Z');
        if (!ok) return false;
    }
    return true;
}

}  // namespace

void TapTapAntiAddiction::Awake() {
    if (!InitTapSdk()) return;
    routine_ = InitAnti();
}

bool TapTapAntiAddiction::InitTapSdk() {
    std::string clientId = engine::Config::GetString(kClientIdSetting);
    std::string clientToken = engine::Config::GetString(kClientTokenSetting);
    std::string serverUrl = engine::Config::GetString(kServerUrlSetting);
    // The id must be 18 lower-case letters or digits and the token 40 letters or digits of either
    // case. Finding the scheme at position 0 is a prefix test.
    if (clientId.size() != 18 || !AllOf(clientId, true) || clientToken.size() != 40 ||
        !AllOf(clientToken, false) || serverUrl.rfind("https://", 0) != 0) {
        // Which setting is wrong, never its value.
        engine::Log::Error(
            "TapTapAntiAddiction: services.taptap client id, token or server address is missing or "
            "malformed; sign-in does not start");
        return false;
    }
    // Set before any routine starts, because InitAnti and TapLoginIn both pass it to the SDK.
    gameIdentifier = clientId;
    TapConfig config{clientId, clientToken, serverUrl, TapRegionType::CN};
    try {
        ITapSdk::Current().TapBootstrapInit(config);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("TapTapAntiAddiction: SDK set-up failed: ") + e.what());
        return false;
    }
    return true;
}

engine::Task<void> TapTapAntiAddiction::InitAnti() {
    co_await engine::Async::BindTo(this);
    AntiAddictionConfig config{gameIdentifier, true, true};
    // The callback captures nothing, so the SDK can keep it after this component is gone.
    ITapSdk::Current().AntiAddictionInit(config, [](int code, std::string errorMsg) {
        engine::Log::Info(fmt::format("code: {0} error Message: {1}", code, errorMsg));
    });
    login_ = TapLoginIn();
    co_await engine::Async::NextFrame();
}

engine::Task<void> TapTapAntiAddiction::TapLoginIn() {
    co_await engine::Async::BindTo(this);
    ITapSdk& sdk = ITapSdk::Current();
    sdk.TapLoginInit(gameIdentifier);
    try {
        co_await sdk.Login();
        bLoginSuccessful = true;
        engine::Log::Info("TapTap login succeeded");
    } catch (const TapException& e) {
        engine::Log::Info(fmt::format("encounter exception:{0} message:{1}", e.code, e.message()));
        if (e.code == TapException::kCancelled) engine::Log::Info("登录取消");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("TapTap login failed: ") + e.what());
    }
    try {
        TapProfile profile = co_await sdk.FetchProfile();
        userIdentifier = profile.openid;
        engine::Log::Info("TapTap 登录成功 profile: " + profile.ToJson());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("TapTap profile fetch failed: ") + e.what());
        // Leaving here keeps StartAnti from running with an id from an earlier sign-in.
        co_return;
    }
    StartAnti();
}

void TapTapAntiAddiction::StartAnti() {
    if (userIdentifier.empty()) {
        engine::Log::Warning("TapTapAntiAddiction: no player id; play-time limits not started");
        return;
    }
    ITapSdk::Current().AntiAddictionStartup(userIdentifier);
    // Set after the call, so a start that throws leaves it false and the quit notice does not stop
    // a session that never began.
    started_ = true;
}

void TapTapAntiAddiction::StopAnti() {
    ITapSdk::Current().AntiAddictionLeaveGame();
    started_ = false;
}

void TapTapAntiAddiction::OnApplicationQuit() {
    if (started_) StopAnti();
}

engine::Task<void> TapTapAntiAddiction::OnLoginClicked() {
    co_await engine::Async::BindTo(this);
    ITapSdk& sdk = ITapSdk::Current();
    // A co_await is not allowed inside a catch handler, so this flag carries the outcome out of
    // the try block and the fallback login runs after it. It is set last: a token without a
    // profile still leads to the fallback.
    bool signedIn = false;
    try {
        co_await sdk.GetAccessToken();
        engine::Log::Info("已登录");
        TapProfile profile = co_await sdk.GetProfile();
        userIdentifier = profile.openid;
        useTapLogin = true;
        signedIn = true;
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("TapTap stored sign-in unavailable: ") + e.what());
    }
    if (signedIn) co_return;
    engine::Log::Info("当前未登录");
    try {
        TDSUser user = co_await sdk.LoginWithTapTap();
        userIdentifier = user.ObjectId;
        engine::Log::Info(fmt::format("login Success:{0}", user.ToString()));
        useTapLogin = true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("TapTap account login failed: ") + e.what());
        // Passed on so that whoever awaits this task learns of the failure; TapLoginIn, by
        // contrast, ends normally after logging.
        throw;
    }
}

}  // namespace ostra
