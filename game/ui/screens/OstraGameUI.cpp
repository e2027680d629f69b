/*
 * Drives the battle screen from the state of the running game. Init resets the flash and the
 * remembered caption values, then Update polls LevelManager each frame for the caption and clock
 * and advances the hurt flash. Hits arrive through ShowRoleHurt, which starts the fade that
 * UpdateHurt finishes, while damage numbers are passed on to the DamageNumbers component that
 * OnCreate makes sure of. The settings button pauses the battle before it opens its screen. The
 * development inputs parse a whole number and write it into the run, the hero or one of the hero's
 * weapons.
 */
#include "game/ui/screens/OstraGameUI.h"

#include "game/base/OstraDebug.h"
#include "game/base/ValueText.h"
#include "game/core/GameManager.h"
#include "game/core/IRoleManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/hero/IBulletObject.h"
#include "game/monsters/DamageNumbers.h"
#include "game/persist/DataMng.h"
#include "game/ui/screens/OstraLanguage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ostra {

namespace {

// A whole decimal integer, or nothing: "12", "-3"; not "", "1.5", "7x" or out of range.
bool ParseInt(const std::string& text, int& out) {
    // from_chars stops at the first character it can't use, so "7x" parses 7 but leaves p before
    // the end and is refused. out is written only on success, so a caller's value survives bad
    // input.
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || text.empty()) return false;
    out = v;
    return true;
}

// Eases out, quick at first and flat at the end. t runs from 0 to 1, and 0.5 gives 0.75.
float OutQuad(float t) { return t * (2 - t); }

}  // namespace

// Stops the timing only and does not touch the overlay, so the callers here follow it with
// SetHurtAlpha(0).
void OstraGameUI::HurtSequence::Kill(bool complete) {
    if (complete) elapsed = RoleHurtTime;
    running = false;
}

void OstraGameUI::Reflect(engine::FieldTable<OstraGameUI>& t) {
    t.Field("settingBtn", &OstraGameUI::settingBtn)
        .Field("levelText", &OstraGameUI::levelText)
        .Field("timeText", &OstraGameUI::timeText)
        .Field("testLevelInput", &OstraGameUI::testLevelInput)
        .Field("testTimeInput", &OstraGameUI::testTimeInput)
        .Field("testRoleInput", &OstraGameUI::testRoleInput)
        .Field("testInputs", &OstraGameUI::testInputs)
        .Field("RoleGetHurt", &OstraGameUI::RoleGetHurt)
        .Field("damageNumbers", &OstraGameUI::damageNumbers);
}

void OstraGameUI::OnCreate() {
    BaseUI::OnCreate();
    if (settingBtn) settingBtn->onClick.AddListener([this] { OnClickSetting(); });
    for (const engine::Ref<engine::InputField>& input : testInputs) {
        if (!input) continue;
        // The listener holds its own copy of the Ref, not a reference into testInputs, and tests
        // it again at submit.
        engine::Ref<engine::InputField> target = input;
        input->onSubmit.AddListener([this, target](const std::string& value) {
            if (target) OnTestInputValueChanged(target.Get(), value);
        });
    }
    if (testLevelInput)
        testLevelInput->onSubmit.AddListener([this](const std::string& v) { OnTestInputLevelChanged(v); });
    if (testRoleInput)
        testRoleInput->onSubmit.AddListener([this](const std::string& v) { OnTestInputRoleChanged(v); });
    if (testTimeInput)
        testTimeInput->onSubmit.AddListener([this](const std::string& v) { OnTestInputTimeChanged(v); });
    if (!damageNumbers) {
        damageNumbers = gameObject()->GetComponent<DamageNumbers>();
        if (!damageNumbers) damageNumbers = gameObject()->AddComponent<DamageNumbers>();
    }
}

void OstraGameUI::OnDisable() {
    // A parked screen shows no flash when it opens again.
    roleHurtSeq.Kill(true);
    SetHurtAlpha(0);
    BaseUI::OnDisable();
}

void OstraGameUI::Init(BaseEventParams* data) {
    BaseUI::Init(data);
    InitData();
}

void OstraGameUI::InitData() {
    roleHurtSeq = HurtSequence{};
    SetHurtAlpha(0);
    captionNumber_ = -1;
    // The clock's seconds never go below 0, so -1 forces the clock to be rewritten for the new
    // battle.
    clockSeconds_ = -1;
    if (DamageNumbers* numbers = damageNumbers.Get()) numbers->Prewarm(DamageTextCount);
    UpdateCaption();
}

void OstraGameUI::Update() {
    UpdateCaption();
    UpdateHurt();
}

std::string OstraGameUI::CaptionText(bool endless, int number) {
    const std::string format = endless ? OstraLanguage::Text(OstraText::WaveCaption, "第{0}波")
                                       : OstraLanguage::Text(OstraText::StageCaption, "第{0}关");
    return OstraLanguage::Format(format, std::to_string(number));
}

void OstraGameUI::UpdateCaption() {
    LevelManager* run = LevelManager::Instance();
    GameManager* game = GameManager::Instance();
    if (!run) return;
    const bool endless = game && game->state == GameState::Endless;
    // Stage mode counts stages from 1 over ids from 0; endless mode shows its wave as it is.
    const int number = endless ? run->CurWaveNum : run->CurLevelIndex + 1;
    // The language version is compared too, so a switch rewrites the caption though its number
    // stays the same.
    if (levelText && (number != captionNumber_ || endless != captionEndless_ ||
                      captionLanguage_ != OstraLanguage::Version())) {
        captionNumber_ = number;
        captionEndless_ = endless;
        captionLanguage_ = OstraLanguage::Version();
        levelText->text = CaptionText(endless, number);
    }
    const float t = run->LevelRunTime;
    // NaN, infinity and negative times show 00:00. The cap is applied before the cast because
    // converting a float beyond int's range is undefined. 125.7 gives 125 and "02:05"; minutes do
    // not roll into hours, so the cap reads "5999:59".
    const int seconds = std::isfinite(t) && t > 0 ? static_cast<int>(std::min(t, 359999.0f)) : 0;
    if (timeText && seconds != clockSeconds_) {
        clockSeconds_ = seconds;
        timeText->text = fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
    }
}

float OstraGameUI::HurtAlpha(float damage, float CurHp) {
    // The negated test also catches a NaN CurHp.
    if (!(CurHp > 0)) return 0.75f;
    // A hit of 20 on 100 gives 0.2 + 0.3 = 0.5; 5 on 100 gives 0.35, raised to 0.4; 60 on 100
    // gives 0.9, cut to 0.75.
    const float a = damage / CurHp + 0.3f;
    return std::isfinite(a) ? std::clamp(a, 0.4f, 0.75f) : 0.75f;
}

void OstraGameUI::SetHurtAlpha(float alpha) {
    engine::Image* overlay = RoleGetHurt.Get();
    if (!overlay) return;
    overlay->color.a = alpha;
    // Hides the object at 0 but does not show it for a higher alpha; ShowRoleHurt activates it
    // itself.
    if (alpha <= 0 && overlay->gameObject()->activeSelf()) overlay->gameObject()->SetActive(false);
}

void OstraGameUI::ShowRoleHurt(float damage, float CurHp) {
    // A fade still running ends first (hidden), then the new hit shows with its own alpha.
    roleHurtSeq.Kill(true);
    SetHurtAlpha(0);
    // The vibration comes before the overlay test, so a screen without an overlay still vibrates
    // unless the player muted it.
    if (!DataMng::Instance()->OstraPlayerData.vibrateMute) engine::Input::Vibrate();
    engine::Image* overlay = RoleGetHurt.Get();
    if (!overlay) return;
    overlay->gameObject()->SetActive(true);
    roleHurtSeq.startAlpha = HurtAlpha(damage, CurHp);
    roleHurtSeq.elapsed = 0;
    roleHurtSeq.running = true;
    overlay->color.a = roleHurtSeq.startAlpha;
}

void OstraGameUI::UpdateHurt() {
    if (!roleHurtSeq.running) return;
    roleHurtSeq.elapsed += engine::Time::unscaledDeltaTime();
    if (roleHurtSeq.elapsed >= RoleHurtTime) {
        roleHurtSeq.Kill(true);
        SetHurtAlpha(0);
        return;
    }
    // At 0.6 of the 1.2 seconds OutQuad(0.5) is 0.75, so a start alpha of 0.6 has dropped to 0.15.
    if (engine::Image* overlay = RoleGetHurt.Get())
        overlay->color.a = roleHurtSeq.startAlpha * (1 - OutQuad(roleHurtSeq.elapsed / RoleHurtTime));
}

void OstraGameUI::ShowDamage(int Damage, engine::Vector3 ScreenPosition) {
    if (DamageNumbers* numbers = damageNumbers.Get()) numbers->ShowDamage(Damage, ScreenPosition);
}

bool OstraGameUI::CanOpenSettingsUI() const { return DataMng::Instance()->RoleData.GetCurHp() > 0; }

void OstraGameUI::OnClickSetting() {
    GameManager* game = GameManager::Instance();
    // Paused already (the award choice or a result screen is up): the button does nothing.
    if (!game || game->IsGamePause() || !CanOpenSettingsUI()) return;
    game->PauseGame();
    IScreenStack* screens = IScreenStack::Instance();
    // With no screen stack, or when Open fails, no settings screen is there to resume the battle
    // from, so the pause is taken back.
    if (!screens || !screens->Open(UIName::OstraSettingsUI)) game->ResumeGame();
}

void OstraGameUI::OnTestInputLevelChanged(const std::string& value) {
    int level = 0;
    if (!ParseInt(value, level)) return;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // The running battle leaves first, as a replay clears it, so its hero and crowd do not stay.
    if (LevelManager* run = LevelManager::Instance()) run->ClearLevelInfo();
    game->EnterGame(level);
}

void OstraGameUI::OnTestInputTimeChanged(const std::string& value) {
    int seconds = 0;
    if (!ParseInt(value, seconds)) return;
    if (LevelManager* run = LevelManager::Instance()) run->LevelRunTime = static_cast<float>(seconds);
}

void OstraGameUI::OnTestInputRoleChanged(const std::string& value) {
    int kind = 0;
    if (!ParseInt(value, kind)) return;
    // The hero's data is set up for the new kind before the role manager loads the role.
    DataMng::Instance()->RoleData.Init(static_cast<RoleType>(kind));
    GameManager* game = GameManager::Instance();
    if (IRoleManager* role = game ? game->roleManager.Get() : nullptr)
        role->LoadRole(static_cast<RoleType>(kind));
}

// Edits a field of one weapon, with the input's object name as the field name. Submitting the
// input named "type" instead chooses the weapon and fills the other inputs from it.
void OstraGameUI::OnTestInputValueChanged(engine::InputField* input, const std::string& value) {
    if (!input) return;
    RoleData& hero = DataMng::Instance()->RoleData;
    if (input->gameObject()->name() == "type") {
        // The kind comes from the first entry of testInputs, not from value, so the order of that
        // list matters.
        engine::InputField* first = testInputs.empty() ? nullptr : testInputs.front().Get();
        int kind = 0;
        if (!first || !ParseInt(first->text, kind)) return;
        // Kept even when the hero lacks this weapon; later edits then find no weapon and do
        // nothing until the hero carries it.
        testBulletType_ = kind;
        IBulletObject* bullet = hero.GetBullet(static_cast<BulletType>(kind));
        if (!bullet) return;
        for (const engine::Ref<engine::InputField>& other : testInputs) {
            if (!other || other.Get() == input) continue;
            int field = 0;
            // An input whose name is no field of this weapon keeps its old text.
            if (bullet->GetIntField(other->gameObject()->name(), field))
                other->SetText(std::to_string(field));
        }
        return;
    }
    int parsed = 0;
    if (!ParseInt(value, parsed)) return;
    IBulletObject* bullet = hero.GetBullet(static_cast<BulletType>(testBulletType_));
    if (bullet && !bullet->SetIntField(input->gameObject()->name(), parsed))
        OstraDebug::Warning("OstraGameUI: weapon " + std::to_string(testBulletType_) + " has no field " +
                            input->gameObject()->name());
}

}  // namespace ostra
