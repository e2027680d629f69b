/*
 * Shows the result of a battle and leads on from it. OnEnable clears other screens away, pauses
 * the game and fills in the time and kills from the run as it stands, then plays the sound a
 * subclass names through ResultSound. From there PlayOn replays and ReturnMain ends the game, and
 * both close the screen.
 */
#include "game/ui/screens/OstraLevelResultUI.h"

#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/framework/AudioMng.h"
#include "game/ui/framework/UIHelp.h"
#include "game/ui/screens/OstraLanguage.h"
#include "game/ui/screens/OstraLevelFailUI.h"
#include "game/ui/screens/OstraLevelSuccessUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ostra {

void OstraLevelResultUI::Reflect(engine::FieldTable<OstraLevelResultUI>& t) {
    t.Field("RecordMonster", &OstraLevelResultUI::RecordMonster)
        .Field("RecordTime", &OstraLevelResultUI::RecordTime)
        .Field("playOnBtn", &OstraLevelResultUI::playOnBtn)
        .Field("returnBtn", &OstraLevelResultUI::returnBtn);
}

void OstraLevelResultUI::OnCreate() {
    BaseUI::OnCreate();
    if (playOnBtn) playOnBtn->onClick.AddListener([this] { PlayOn(); });
    if (returnBtn) returnBtn->onClick.AddListener([this] { ReturnMain(); });
}

void OstraLevelResultUI::OnEnable() {
    BaseUI::OnEnable();
    // A level-up choice or the pause menu open at the battle's end would stay over the result
    // and take its taps: they go first.
    UIHelp::Close(UIName::OstraAwardSelect);
    UIHelp::Close(UIName::OstraSettingsUI);
    if (GameManager* game = GameManager::Instance()) game->PauseGame();
    const LevelManager* level = LevelManager::Instance();
    if (engine::Text* text = RecordTime.Get()) text->text = FormatTime(level ? level->LevelRunTime : 0.0f);
    if (engine::Text* text = RecordMonster.Get())
        text->text = std::to_string(level ? level->MonsterKillNum : 0);
    // An empty sound name plays nothing.
    if (AudioMng* audio = AudioMng::Instance(); audio && *ResultSound()) audio->PlaySound(ResultSound());
}

// Seconds are cut, not rounded: 125.7 gives m = 2 and s = 125 - 120 = 5, in the Chinese fallback
// "2分5秒". Under a minute the fallback uses only {1}, so 45 gives "45秒".
std::string OstraLevelResultUI::FormatTime(float seconds) {
    const int m = static_cast<int>(seconds / 60.0f);
    const int s = static_cast<int>(seconds) - 60 * m;
    if (m >= 1)
        return OstraLanguage::Format(OstraLanguage::Text(OstraText::TimeMinutes, "{0}分{1}秒"),
                                     std::to_string(m), std::to_string(s));
    return OstraLanguage::Format(OstraLanguage::Text(OstraText::TimeSeconds, "{1}秒"), std::to_string(m),
                                 std::to_string(s));
}

void OstraLevelResultUI::PlayOn() {
    // While the screen closes, a second tap must not replay the game again.
    if (IsClosing()) return;
    if (GameManager* game = GameManager::Instance()) game->ReplayGame();
    (void)Close();
}

void OstraLevelResultUI::ReturnMain() {
    if (IsClosing()) return;
    if (GameManager* game = GameManager::Instance()) {
        // Lifts the pause that OnEnable set before the game is finished.
        game->ResumeGame();
        game->FinishGame();
    }
    (void)Close();
}

}  // namespace ostra
