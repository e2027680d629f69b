#pragma once
// The game's thin driver of the account sign-in and the play-time limit kit: on creation it
// sets up the SDK, signs the player in and hands the profile's openid to the kit. Every
// sign-in failure is logged; the kit starts only for a non-empty id and is stopped on the quit
// notice; a routine whose component was destroyed ends quietly. Tokens and keys are never
// logged. The client token comes from the settings (services.taptap.*); without it nothing
// starts.

#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <string>

namespace ostra {

class TapTapAntiAddiction : public engine::Component {
    OSTRA_COMPONENT(TapTapAntiAddiction, engine::Component)
public:
    static constexpr const char* kClientIdSetting = "services.taptap.clientId";
    static constexpr const char* kClientTokenSetting = "services.taptap.clientToken";
    static constexpr const char* kServerUrlSetting = "services.taptap.serverUrl";

    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = false;
    bool showSwitchAccount = false;
    bool useTapLogin = true;
    std::string userIdentifier;
    bool bLoginSuccessful = false;

    void Awake() override;
    void OnApplicationQuit() override;

    /// False (after one error line) when the client id or token is missing or malformed.
    bool InitTapSdk();
    engine::Task<void> InitAnti();
    engine::Task<void> TapLoginIn();
    void StartAnti();
    void StopAnti();
    engine::Task<void> OnLoginClicked();

private:
    engine::Task<void> routine_;
    engine::Task<void> login_;
    bool started_ = false;
};

}  // namespace ostra
