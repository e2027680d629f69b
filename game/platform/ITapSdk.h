#pragma once
// The account sign-in and play-time limit SDK as the game calls it (bootstrap, login, the
// "anti-addiction" kit). A real SDK binding replaces the desktop stand-in with SetCurrent.
// Asynchronous operations resume on the main thread and fail by throwing TapException.

#include "engine/async/Task.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace ostra {

/// A failed SDK call; code 80002 means the player cancelled the sign-in.
class TapException : public std::runtime_error {
public:
    static constexpr int kCancelled = 80002;
    TapException(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code;
    const char* message() const { return what(); }
};

enum class TapRegionType { CN = 0, IO = 1 };

struct TapConfig {
    std::string clientID;
    /// Secret: never logged, never stored by the game.
    std::string clientToken;
    std::string serverURL;
    TapRegionType regionType = TapRegionType::CN;
};

struct AntiAddictionConfig {
    std::string gameId;
    bool useTapLogin = true;
    bool showSwitchAccount = true;
};

/// The sign-in result. Its token text is a credential: the game never logs it.
struct AccessToken {
    std::string kid;
    std::string accessToken;
};

struct TapProfile {
    std::string name;
    std::string openid;
    std::string unionid;
    /// The profile as JSON, with no token in it.
    std::string ToJson() const;
};

struct TDSUser {
    std::string ObjectId;
    std::string ToString() const { return "TDSUser(" + ObjectId + ")"; }
};

class ITapSdk {
public:
    virtual ~ITapSdk() = default;

    virtual void TapBootstrapInit(const TapConfig& config) = 0;
    virtual void AntiAddictionInit(const AntiAddictionConfig& config,
                                   std::function<void(int, std::string)> callback) = 0;
    virtual void TapLoginInit(const std::string& clientId) = 0;
    virtual engine::Task<AccessToken> Login() = 0;
    virtual engine::Task<TapProfile> FetchProfile() = 0;
    virtual void AntiAddictionStartup(const std::string& userIdentifier) = 0;
    virtual void AntiAddictionLeaveGame() = 0;
    virtual engine::Task<AccessToken> GetAccessToken() = 0;
    virtual engine::Task<TapProfile> GetProfile() = 0;
    virtual engine::Task<TDSUser> LoginWithTapTap() = 0;

    /// The SDK in use: the desktop stand-in unless another was set.
    static ITapSdk& Current();
    /// Replaces the SDK in use; null goes back to the desktop stand-in.
    static void SetCurrent(std::unique_ptr<ITapSdk> sdk);
};

}  // namespace ostra
