/*
 * Ties the switches and buttons of the pause menu to the audio manager, the stored settings and
 * the paused battle. A switch is true for on while the settings hold mute flags, so the value is
 * inverted at each crossing: in ShowUI when reading, in the change handlers when storing. The two
 * ways out differ in order, as returning resumes the battle before the close and quitting resumes
 * it after.
 */
#include "game/ui/screens/OstraSettingsUI.h"

#include "game/core/GameManager.h"
#include "game/framework/AudioMng.h"
#include "game/persist/DataMng.h"
#include "game/ui/framework/Switch.h"
#include "game/ui/screens/OstraLanguage.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace ostra {

void OstraSettingsUI::Reflect(engine::FieldTable<OstraSettingsUI>& t) {
    t.Field("returnBtn", &OstraSettingsUI::returnBtn)
        .Field("quitBtn", &OstraSettingsUI::quitBtn)
        .Field("soundSwitch", &OstraSettingsUI::soundSwitch)
        .Field("musicSwitch", &OstraSettingsUI::musicSwitch)
        .Field("vibrationSwitch", &OstraSettingsUI::vibrationSwitch)
        .Field("languageBtn", &OstraSettingsUI::languageBtn);
}

void OstraSettingsUI::OnCreate() {
    BaseUI::OnCreate();
    if (returnBtn) returnBtn->onClick.AddListener([this] { (void)OnClickReturn(); });
    if (quitBtn) quitBtn->onClick.AddListener([this] { (void)OnClickQuit(); });
    if (soundSwitch) soundSwitch->onChange.AddListener([this](bool v) { OnSoundValueChanged(v); });
    if (musicSwitch) musicSwitch->onChange.AddListener([this](bool v) { OnMusicValueChanged(v); });
    if (vibrationSwitch)
        vibrationSwitch->onChange.AddListener([this](bool v) { OnVibrationValueChanged(v); });
    if (languageBtn) languageBtn->onClick.AddListener([this] { OnClickLanguage(); });
}

void OstraSettingsUI::Init(BaseEventParams* data) {
    BaseUI::Init(data);
    // Read again at each Init, so the switches match the stored flags and not their last look.
    ShowUI();
}

void OstraSettingsUI::ShowUI() {
    // A switch moves its knob to the place its layout gives; on the first opening the layout has
    // not run yet.
    engine::RectTransform::ForceUpdateRectTransforms();
    const ostra::OstraPlayerData& settings = DataMng::Instance()->OstraPlayerData;
    if (soundSwitch) soundSwitch->SetStatus(!settings.soundMute);
    if (musicSwitch) musicSwitch->SetStatus(!settings.musicMute);
    if (vibrationSwitch) vibrationSwitch->SetStatus(!settings.vibrateMute);
}

void OstraSettingsUI::OnSoundValueChanged(bool value) {
    // The audio manager gets the change for the sound now playing, the settings keep it for later.
    // Without a manager the choice is still stored.
    if (AudioMng* audio = AudioMng::Instance()) audio->SetSoundMute(!value);
    DataMng::Instance()->OstraPlayerData.SetSoundMute(!value);
}

void OstraSettingsUI::OnMusicValueChanged(bool value) {
    if (AudioMng* audio = AudioMng::Instance()) audio->SetMusicMute(!value);
    DataMng::Instance()->OstraPlayerData.SetMusicMute(!value);
}

void OstraSettingsUI::OnVibrationValueChanged(bool value) {
    // Here only the stored flag changes; no manager is told.
    DataMng::Instance()->OstraPlayerData.SetVibrateMute(!value);
}

void OstraSettingsUI::OnClickLanguage() { OstraLanguage::Toggle(); }

engine::Task<void> OstraSettingsUI::OnClickReturn() {
    // Matters beyond the double tap: while OnClickQuit waits for its close, a tap on return must
    // not resume the battle it keeps paused.
    if (IsClosing()) co_return;
    if (GameManager* game = GameManager::Instance()) game->ResumeGame();
    co_await engine::Async::BindTo(gameObject());
    co_await Close();
}

engine::Task<void> OstraSettingsUI::OnClickQuit() {
    if (IsClosing()) co_return;
    co_await engine::Async::BindTo(gameObject());
    co_await Close();
    if (GameManager* game = GameManager::Instance()) {
        // There is no wait between these two calls, so the resumed battle gets no frame of its own
        // before it is finished.
        game->ResumeGame();
        game->FinishGame();
    }
}

}  // namespace ostra
