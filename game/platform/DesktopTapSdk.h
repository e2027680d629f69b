#pragma once
// The sign-in stand-in on desktop: there is no account service, so signing in gives a local
// profile whose openid is a random id made once per install and kept in its own file in the
// data folder (never a device or hardware id). Each call completes on the next frame; the
// token holds no secret. The play-time limit kit keeps its callback and enforces nothing: it
// says so once in the log and shows no dialog.

#include "game/platform/ITapSdk.h"

#include <string>

namespace ostra {

class DesktopTapSdk : public ITapSdk {
public:
    /// Data folder + "/TapLocalProfile.json".
    static std::string ProfilePath();

    void TapBootstrapInit(const TapConfig& config) override;
    void AntiAddictionInit(const AntiAddictionConfig& config,
                           std::function<void(int, std::string)> callback) override;
    void TapLoginInit(const std::string& clientId) override;
    engine::Task<AccessToken> Login() override;
    engine::Task<TapProfile> FetchProfile() override;
    void AntiAddictionStartup(const std::string& userIdentifier) override;
    void AntiAddictionLeaveGame() override;
    engine::Task<AccessToken> GetAccessToken() override;
    engine::Task<TapProfile> GetProfile() override;
    engine::Task<TDSUser> LoginWithTapTap() override;

    /// The kit's callback as given to AntiAddictionInit (tests call it as the kit would).
    const std::function<void(int, std::string)>& antiAddictionCallback() const { return callback_; }
    bool startedFor(const std::string& user) const { return running_ && user_ == user; }
    bool running() const { return running_; }

private:
    // The local id, made and saved on first use; "" when it can be neither read nor made.
    std::string LocalId();

    std::function<void(int, std::string)> callback_;
    bool signedIn_ = false;
    bool running_ = false;
    std::string user_;
};

}  // namespace ostra
