#pragma once
// What the two result screens share: each time one appears it closes the award choice and the
// settings screen still open over the battle, pauses the game, shows the time survived and the
// monsters slain, and plays its sound. Its buttons play on (replay) or go back to the menu.

#include "game/ui/framework/BaseUI.h"

#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace ostra {

class OstraLevelResultUI : public BaseUI {
    OSTRA_COMPONENT(OstraLevelResultUI, BaseUI)
public:
    static void Reflect(engine::FieldTable<OstraLevelResultUI>& t);
    void OnCreate() override;
    void OnEnable() override;

    /// "{0}分{1}秒" from a minute on, "{1}秒" below (in the language in use).
    static std::string FormatTime(float seconds);
    /// Replays the player's current stage, then closes this screen without waiting.
    void PlayOn();
    /// Resumes, back to the main menu, then closes this screen without waiting.
    void ReturnMain();

    engine::Ref<engine::Text> RecordMonster;
    engine::Ref<engine::Text> RecordTime;
    engine::Ref<engine::Button> playOnBtn;
    engine::Ref<engine::Button> returnBtn;

protected:
    virtual const char* ResultSound() const { return ""; }
};

}  // namespace ostra
