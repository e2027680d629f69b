#pragma once
// The pause menu over a battle: sound, music and vibration switches (on while the stored mute
// flag is off, each change stored at once), the display language, back to the battle, and quit
// to the main menu.

#include "game/ui/framework/BaseUI.h"

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace ostra {

class Switch;

class OstraSettingsUI : public BaseUI {
    OSTRA_COMPONENT(OstraSettingsUI, BaseUI)
public:
    static void Reflect(engine::FieldTable<OstraSettingsUI>& t);
    void OnCreate() override;
    void Init(BaseEventParams* data) override;

    /// The switches as stored, without raising their change events.
    void ShowUI();
    void OnSoundValueChanged(bool value);
    void OnMusicValueChanged(bool value);
    void OnVibrationValueChanged(bool value);
    /// Resumes the battle, then closes and waits.
    engine::Task<void> OnClickReturn();
    /// Closes and waits while the battle is still paused (so the battle cannot finish under the
    /// fading screen), then resumes and goes back to the main menu.
    engine::Task<void> OnClickQuit();
    void OnClickLanguage();

    engine::Ref<engine::Button> returnBtn;
    engine::Ref<engine::Button> quitBtn;
    engine::Ref<Switch> soundSwitch;
    engine::Ref<Switch> musicSwitch;
    engine::Ref<Switch> vibrationSwitch;
    engine::Ref<engine::Button> languageBtn;
};

}  // namespace ostra
