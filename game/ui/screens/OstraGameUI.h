#pragma once
// The battle screen ("OstraGameUI"): the stage or wave caption and the battle clock, the pause
// button that opens the settings, the hurt flash over the whole screen, the floating damage
// numbers (a DamageNumbers holder on the screen, whose free and flying lists are the screen's
// idle and used damage texts) and the development inputs. The hero reaches it as IRoleHurtView,
// the monsters as IDamageView, both through the screen stack's GetUIByName.
//
// Nothing here formats a text or starts a tween per frame: the caption and the clock are
// rewritten when their number changes, and the hurt flash is one fade on real time that a new
// hit restarts (so it runs out while the game is paused).

#include "game/hero/IRoleHurtView.h"
#include "game/monsters/IDamageView.h"
#include "game/ui/framework/BaseUI.h"

#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace ostra {

class DamageNumbers;

class OstraGameUI : public BaseUI, public IRoleHurtView, public IDamageView {
    OSTRA_COMPONENT(OstraGameUI, BaseUI)
public:
    /// The fade time of the hurt overlay, in real seconds.
    static constexpr float RoleHurtTime = 1.2f;
    /// Damage numbers made when the screen is first opened.
    static constexpr int DamageTextCount = 50;

    /// The hurt overlay's fade: one per screen, restarted by every hit, on real time.
    struct HurtSequence {
        bool running = false;
        float elapsed = 0;
        float startAlpha = 0;
        /// Ends the fade; with `complete` it jumps to its end (the overlay hidden).
        void Kill(bool complete);
    };

    static void Reflect(engine::FieldTable<OstraGameUI>& t);
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

    /// The base Init, then InitData: at every battle start and restart.
    void Init(BaseEventParams* data) override;
    /// Resets the hurt flash; makes the damage numbers the first time only, so a replayed
    /// battle reuses them instead of adding 50 more.
    void InitData();
    void ShowDamage(int Damage, engine::Vector3 ScreenPosition) override;
    void ShowRoleHurt(float damage, float CurHp) override;
    /// Pauses and opens the settings when the hero lives and the game is not paused already;
    /// resumes again when the settings cannot open.
    void OnClickSetting();
    bool CanOpenSettingsUI() const;
    void ShowUI() {}

    /// The hurt overlay's alpha for a hit of `damage` on `CurHp`: 0.75 when CurHp is 0 or less.
    static float HurtAlpha(float damage, float CurHp);
    /// "第{0}关" with the stage number in stage mode, "第{0}波" with the wave in endless mode.
    static std::string CaptionText(bool endless, int number);

    // Development inputs; each acts on submit with a decimal integer and ignores anything else.
    void OnTestInputLevelChanged(const std::string& value);
    void OnTestInputTimeChanged(const std::string& value);
    void OnTestInputRoleChanged(const std::string& value);
    void OnTestInputValueChanged(engine::InputField* input, const std::string& value);

    engine::Ref<engine::Button> settingBtn;
    engine::Ref<engine::Text> levelText;
    /// The battle clock, "mm:ss" (an authored widget beside the caption).
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::InputField> testLevelInput;
    engine::Ref<engine::InputField> testTimeInput;
    engine::Ref<engine::InputField> testRoleInput;
    std::vector<engine::Ref<engine::InputField>> testInputs;
    engine::Ref<engine::Image> RoleGetHurt;
    HurtSequence roleHurtSeq;
    /// Holds DamageTexts_UnUsed and DamageTexts_Used.
    engine::Ref<DamageNumbers> damageNumbers;

private:
    void UpdateCaption();
    void UpdateHurt();
    void SetHurtAlpha(float alpha);

    int captionNumber_ = -1;
    int captionLanguage_ = -1;
    bool captionEndless_ = false;
    int clockSeconds_ = -1;
    int testBulletType_ = 0;  // the weapon kind the "type" input chose; looked up at each use
};

}  // namespace ostra
