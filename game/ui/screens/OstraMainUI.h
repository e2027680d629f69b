#pragma once
// The home screen: start the next stage, the endless mode (once the stage progress is above
// ten), the hero shop and the stage list; it also shows the purse and switches the language.

#include "game/ui/framework/BaseUI.h"

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace ostra {

class OstraMainUI : public BaseUI {
    OSTRA_COMPONENT(OstraMainUI, BaseUI)
public:
    static void Reflect(engine::FieldTable<OstraMainUI>& t);
    void OnCreate() override;
    void Init(BaseEventParams* data) override;
    void OnResume() override;

    /// Closes the menu, waits for its close, then enters the player's current stage.
    engine::Task<void> OnClickStartGame();
    /// Refused with a tip up to stage progress 10; else closes the menu and enters endless mode.
    engine::Task<void> OnClickEndlessGame();
    void OnClickShop();
    void OnClickStage();
    /// Chinese <-> English, stored at once.
    void OnClickLanguage();
    /// The purse, the selected hero and the endless mode's lock as they are now.
    void RefreshInfo();

    engine::Ref<engine::GameObject> MainUIPanel;
    engine::Ref<engine::Button> stageBtn;
    engine::Ref<engine::GameObject> portalParticle;
    // The buttons the template binds to the handlers above.
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::Button> endlessBtn;
    engine::Ref<engine::Button> shopBtn;
    engine::Ref<engine::Button> languageBtn;
    engine::Ref<engine::Text> moneyText;
    /// The portrait of the hero selected for the next battle.
    engine::Ref<engine::Image> heroImage;
    /// Shown on the endless button until the endless mode opens.
    engine::Ref<engine::GameObject> endlessLock;

private:
    bool languageApplied_ = false;
};

}  // namespace ostra
