/*
 * Static shortcuts over the current UIManager: each call looks the manager up again and does
 * nothing, or gives null, when there is none.
 */
#include "game/ui/framework/UIHelp.h"

#include "game/core/UIName.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UIOpenEventParams.h"

namespace ostra {

BaseUI* UIHelp::Open(const std::string& uiName) {
    UIOpenEventParams request(uiName);
    return Open(request);
}

BaseUI* UIHelp::Open(UIOpenEventParams& openParam) {
    UIManager* manager = UIManager::Instance();
    return manager ? manager->OpenUI(&openParam) : nullptr;
}

void UIHelp::Close(const std::string& uiName) {
    if (UIManager* manager = UIManager::Instance())
        if (BaseUI* ui = manager->GetUIByName(uiName)) (void)ui->Close();
}

void UIHelp::ShowTip(const std::string& msg) {
    // The request lives only for this call, so a screen that needs the text later must copy it.
    UIOpenEventParams request(UIName::TipUI, 0, msg, "");
    Open(request);
}

void UIHelp::OpenWaiting() { Open(UIName::WaitingUI); }
void UIHelp::CloseWaiting() { Close(UIName::WaitingUI); }

}  // namespace ostra
