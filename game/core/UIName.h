#pragma once
// The screens' names. Each is the screen's name in the screen stack and the last part of its
// template path "UI/" + name. The session names the screens it opens and closes, so the table
// lives with it; the screens read it from here.

namespace ostra {

class UIName {
public:
    static constexpr const char* WaitingUI = "WaitingUI";
    static constexpr const char* TipUI = "TipUI";
    static constexpr const char* OstraMainUI = "OstraMainUI";
    static constexpr const char* OstraGameUI = "OstraGameUI";
    static constexpr const char* OstraAwardSelect = "OstraAwardSelect";
    static constexpr const char* OstraRoleShop = "OstraRoleShop";
    static constexpr const char* OstraLevelFailUI = "OstraLevelFailUI";
    static constexpr const char* OstraLevelSuccessUI = "OstraLevelSuccessUI";
    static constexpr const char* OstraStageUI = "OstraStageUI";
    static constexpr const char* OstraStageLandUI = "OstraStageLandUI";
    static constexpr const char* OstraSettingsUI = "OstraSettingsUI";
};

}  // namespace ostra
