// The battle screen over a real battle of the shipped scene: its formulas, caption and clock,
// damage numbers made once per screen, the hurt flash on real time, the pause button and the
// development inputs.

#include "BattleScreensWorld.h"

#include "game/base/ValueText.h"
#include "game/monsters/DamageNumbers.h"
#include "game/monsters/DamageText.h"
#include "game/monsters/HealthyBar.h"
#include "game/ui/screens/ExpBar.h"
#include "game/ui/screens/PersonalInfo.h"

#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>

using namespace ostra;
using namespace screens_test;

namespace {

// Both values are fed to the formula cases below. A NaN makes every ordered comparison false, so a
// clamp written with plain comparisons could let it through; the cases fix the result for it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Pins alpha = damage / hit points + 0.3, held between 0.4 and 0.75. Worked through: 40 on 100
// gives 0.4 + 0.3 = 0.7, 80 on 100 gives 1.1 and is cut to 0.75, and no damage gives 0.3 and is
// lifted to 0.4. Zero or negative hit points, or a NaN on either side, give the strongest flash
// instead of an unusable alpha.
TEST(BattleScreenFormulas, HurtAlphaIsTheHitShareRaisedByAThirdWithinItsBounds) {
    const struct {
        float damage, hp, alpha;
    } cases[] = {
        {10, 100, 0.4f},   // 0.1 + 0.3 raised to the floor
        {40, 100, 0.7f},   // inside the bounds
        {80, 100, 0.75f},  // capped
        {5, 0, 0.75f},     // no hit points left: the division is not made
        {5, -3, 0.75f},    // below zero alike
        {0, 100, 0.4f},   {kNaN, 100, 0.75f}, {5, kNaN, 0.75f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(OstraGameUI::HurtAlpha(c.damage, c.hp), c.alpha) << c.damage << " on " << c.hp;
}

// Pins fill = (exp - low) / (high - low): 15 in 10..30 is 5 / 20 = 0.25. A span that is zero,
// reversed or not finite has no usable share, so the bar is expected full, and a NaN experience
// counts as full too.
TEST(BattleScreenFormulas, ExperienceFillIsTheShareOfTheLevelsSpanClampedAndFullWithoutASpan) {
    const struct {
        float exp, low, high, fill;
    } cases[] = {
        {15, 10, 30, 0.25f}, {10, 10, 30, 0},   {30, 10, 30, 1},    // along the span
        {5, 10, 30, 0},      {45, 10, 30, 1},                       // outside it: clamped
        {12, 10, 10, 1},     {12, 30, 10, 1},                       // no span, or backwards
        {12, kNaN, 30, 1},   {12, 10, kInf, 1}, {kNaN, 10, 30, 1},  // not numbers
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ExpBar::Fill(c.exp, c.low, c.high), c.fill)
            << c.exp << " in " << c.low << ".." << c.high;
}

// With two values, only indexes 0 and 1 name something; other braces must come out character for
// character. The index is read as a number, which is why 00 selects the first value, and one too
// long for an integer must stay as text instead of wrapping round to a valid index.
TEST(BattleScreenFormulas, DataFormatsFillTheirPlaceholdersAndLeaveOtherBracesAlone) {
    const struct {
        const char* format;
        const char* want;
    } cases[] = {
        {"{0} +{1}%", "火球 +30%"},
        {"{1}{0}{1}", "30火球30"},
        {"{2} stays", "{2} stays"},            // an index nobody gave
        {"{} {x} { 0} {0", "{} {x} { 0} {0"},  // not placeholders at all
        {"}{0}{", "}火球{"},
        {"{00}", "火球"},
        {"{99999999999999999999}", "{99999999999999999999}"},  // no overflow into a small index
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueText::FormatTolerant(c.format, {"火球", "30"}), c.want) << c.format;
}

// Gives the battle tests a suite name of their own on top of the shared world. The formula tests
// above use plain TEST and so run without loading a scene.
class BattleScreenTest : public BattleScreensWorld {};

TEST_F(BattleScreenTest, EnteringABattleOpensTheScreenWithItsCaptionClockAndStatus) {
    OstraGameUI* ui = EnterStage(2);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->levelText->text, "第3关") << "stage id 2 is the third stage";
    // 75 whole seconds are one minute and 15 seconds. The extra 0.4 leaves room for the frame that
    // follows to add its own time without reaching 76.
    level->LevelRunTime = 75.4f;
    Frame();
    EXPECT_EQ(ui->timeText->text, "01:15");
    auto* levelTxt = ui->gameObject()->GetComponentInChildren<engine::Text>();
    ASSERT_NE(levelTxt, nullptr);
    Hero().level = 7;
    Frame();
    // The badge is recognised by its content, so the test does not depend on where the widget sits
    // in the screen's hierarchy.
    bool found = false;
    for (engine::Text* t : ui->gameObject()->GetComponentsInChildren<engine::Text>())
        found = found || t->text == "LV.7";
    EXPECT_TRUE(found) << "the level badge follows the hero";
}

TEST_F(BattleScreenTest, TheBarUnderTheHeroShowsItsHitPointsWithinNoneAndFull) {
    OstraGameUI* ui = EnterStage(0);
    ASSERT_NE(ui, nullptr);
    // The right image is the one sharing its object with a HealthyBar, since the screen holds many
    // images. Should several match, the last one found is used.
    engine::Image* fill = nullptr;
    for (engine::Image* image : ui->gameObject()->GetComponentsInChildren<engine::Image>())
        if (image->gameObject()->GetComponent<HealthyBar>()) fill = image;
    ASSERT_NE(fill, nullptr) << "the battle screen carries the hero's health bar";
    struct Case {
        int hp, hpMax;
        float hpRate, fill;
    } cases[] = {
        {100, 100, 0.0f, 1.0f},  {50, 100, 0.0f, 0.5f},   {75, 100, 0.5f, 0.5f},  // the rate raises the max
        {0, 100, 0.0f, 0.0f},    {-30, 100, 0.0f, 0.0f},  // a dead hero shows none, not less
        {150, 100, 0.0f, 1.0f},  {10, 0, 0.0f, 0.0f},     // over the max is full; no max shows none
    };
    // The cases share one battle, so each sets all three values and nothing carries over from the
    // case before. The share is hp / (hpMax * (1 + hpRate)): 75 of 100 at rate 0.5 is 75 / 150 =
    // 0.5. The frame in between lets the bar read the new values.
    for (const auto& c : cases) {
        Hero().hp = c.hp;
        Hero().hpMax = c.hpMax;
        Hero().hpRate = c.hpRate;
        Frame();
        EXPECT_FLOAT_EQ(fill->fillAmount, c.fill) << c.hp << " of " << c.hpMax << " rate " << c.hpRate;
    }
}

TEST_F(BattleScreenTest, EndlessModeShowsItsWaveNumberAsItIs) {
    game->EnterEndlessGame();
    Frames(2);
    OstraGameUI* ui = BattleScreen();
    ASSERT_NE(ui, nullptr);
    // Waves are numbered from one: seconds 0 to 10 are wave 1, 10 to 20 wave 2, and 25 falls in
    // wave 3. Unlike a stage id, which is shown plus one, this number goes into the caption
    // unchanged.
    level->LevelRunTime = 25;  // the third wave of ten seconds
    Frames(2);
    EXPECT_EQ(level->CurWaveNum, 3);
    EXPECT_EQ(ui->levelText->text, "第3波");
}

TEST_F(BattleScreenTest, DamageNumbersAreMadeOnceAndReusedByLaterBattles) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    DamageNumbers* numbers = ui->damageNumbers.Get();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->MadeCount(), OstraGameUI::DamageTextCount);
    // 51 is one more than the stock made with the screen, so it forces the pool to grow by one.
    // The literal is tied to DamageTextCount; a larger stock needs a larger number here and in the
    // counts below.
    for (int i = 0; i < 51; ++i) ui->ShowDamage(10 + i, {0, 0, 0});
    EXPECT_EQ(numbers->InFlightCount(), 51) << "the 51st number is made on demand";
    // SHOW_TIME is in seconds and the world steps sixty frames to the second. The two extra frames
    // cover the cut to a whole number and the frame in which the last number is returned.
    Frames(static_cast<int>(DamageText::SHOW_TIME * 60) + 2);
    EXPECT_EQ(numbers->InFlightCount(), 0);
    EXPECT_EQ(numbers->FreeCount(), 51);
    // The pool pointer taken before the loop stays usable only because the screen object survives
    // a replay, so that is asserted before the pool is asked for its count.
    for (int battle = 0; battle < 3; ++battle) {
        game->ReplayGame();
        Frames(30);
        ASSERT_EQ(BattleScreen(), ui) << "the same screen object opens again";
        EXPECT_EQ(numbers->MadeCount(), 51) << "no growth from battle to battle";
    }
}

TEST_F(BattleScreenTest, ADamageNumberTakenBackEarlyLeavesTheOthersFlyingInOrder) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    DamageNumbers* numbers = ui->damageNumbers.Get();
    // The starting stock is remembered so that the later checks hold for whatever size the pool
    // has.
    const int free = numbers->FreeCount();
    for (int i = 0; i < 5; ++i) ui->ShowDamage(100 + i, {static_cast<float>(i), 0, 0});
    std::vector<DamageText*> flying;
    // Numbers waiting in the pool are DamageText components as well, so InFlight picks out the
    // five just shown. The indexes used below follow this search, and no check needs them to match
    // the order of the ShowDamage calls.
    for (DamageText* t : engine::FindObjectsOfType<DamageText>())
        if (t->InFlight()) flying.push_back(t);
    ASSERT_EQ(flying.size(), 5u);
    flying[1]->Despawn();
    flying[3]->Despawn();
    flying[3]->Despawn();  // a second time changes nothing
    EXPECT_EQ(numbers->InFlightCount(), 3);
    // Five were taken and two came back; from a stock of 50 that is 47. If the repeated Despawn
    // put the same number back twice, this would be one too high, and one object could later be
    // handed out for two hits.
    EXPECT_EQ(numbers->FreeCount(), free - 5 + 2);
    Frame();  // the holes close
    EXPECT_EQ(numbers->InFlightCount(), 3);
    EXPECT_TRUE(flying[0]->InFlight() && flying[2]->InFlight() && flying[4]->InFlight());
    EXPECT_FALSE(flying[1]->gameObject()->activeSelf());
    Frames(static_cast<int>(DamageText::SHOW_TIME * 60) + 2);
    EXPECT_EQ(numbers->FreeCount(), free);
}

TEST_F(BattleScreenTest, HurtFlashRestartsPerHitAndRunsOutWhilePaused) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    engine::Image* overlay = ui->RoleGetHurt.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->gameObject()->activeSelf()) << "hidden when idle";
    ui->ShowRoleHurt(40, 100);
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    // 40 / 100 + 0.3 = 0.7, the starting alpha, read before any frame can fade it.
    EXPECT_FLOAT_EQ(overlay->color.a, 0.7f);
    Frames(30);
    EXPECT_LT(overlay->color.a, 0.7f);
    ui->ShowRoleHurt(10, 100);  // the running fade ends; the new one starts at its own alpha
    EXPECT_FLOAT_EQ(overlay->color.a, 0.4f);
    // The pause comes right after the second flash has started. A fade driven by game time would
    // stand still here and leave the overlay covering the screen, so the wait that follows tells
    // the two clocks apart.
    game->PauseGame();
    Frames(static_cast<int>(OstraGameUI::RoleHurtTime * 60) + 2);
    EXPECT_FALSE(overlay->gameObject()->activeSelf()) << "the fade runs on real time";
    EXPECT_FALSE(ui->roleHurtSeq.running);
}

// A gamepad that counts its rumbles: the desktop's one-shot vibration.
class RumbleCounter final : public engine::InputSource {
public:
    // Feeds no input, so adding this source cannot steer the hero or press anything during the
    // test.
    void Poll(engine::InputFeed&) override {}
    bool Rumble(float, float) override {
        ++rumbles;
        return true;
    }
    int rumbles = 0;
};

TEST_F(BattleScreenTest, TheHurtFlashVibratesOnlyWhenVibrationIsOn) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    // The input service takes ownership and hands back a reference to the source; the raw pointer
    // kept here is only for reading the count. The cast is sound because the object was made as a
    // RumbleCounter in the same statement.
    auto* pad = static_cast<RumbleCounter*>(
        &engine::Input::Service().AddSource(std::make_unique<RumbleCounter>()));
    for (bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "vibration off" : "vibration on");
        ostra::DataMng::Instance()->OstraPlayerData.vibrateMute = mute;
        // Cleared in each pass, so the count belongs to one hurt flash and the pass with vibration
        // off is not charged with the earlier rumble.
        pad->rumbles = 0;
        ui->ShowRoleHurt(40, 100);
        EXPECT_EQ(pad->rumbles, mute ? 0 : 1);
        EXPECT_TRUE(ui->RoleGetHurt->gameObject()->activeSelf()) << "the overlay flashes either way";
    }
}

TEST_F(BattleScreenTest, PauseButtonOpensTheSettingsOnlyWhenTheBattleRunsAndTheHeroLives) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->settingBtn);
    // Kept before the loop because the first case sets the hit points to zero, and the later cases
    // need a living hero again.
    const int hp = Hero().hp;
    struct Case {
        const char* what;
        int hp;
        bool pausedBefore;
        bool opens;
    } cases[] = {
        {"the hero is dead", 0, false, false},
        {"paused by another screen", hp, true, false},
        {"running", hp, false, true},
    };
    // The opening case has to stay last: nothing here closes the settings, so a later case
    // expecting them absent would still find them. No frame runs between setting the hit points
    // and the click, so the click handler meets the dead hero before the battle's own update does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hero().hp = c.hp;
        if (c.pausedBefore) game->PauseGame();
        ui->settingBtn->onClick.Invoke();
        EXPECT_EQ(manager->GetUIByName(UIName::OstraSettingsUI) != nullptr, c.opens);
        // Opening the settings pauses the game itself, so a pause is expected if it was there
        // before or if the click opened them. A refused click must leave the state as it was.
        EXPECT_EQ(game->IsGamePause(), c.pausedBefore || c.opens);
        game->ResumeGame();
    }
}

// The handler must not leave its pause behind when no screen appears, as the player would then
// have nothing on screen to resume from.
TEST_F(BattleScreenTest, APauseWhoseSettingsCannotOpenResumesTheGame) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    manager->gameObject()->SetActive(false);  // no screen stack answers
    ui->OnClickSetting();
    EXPECT_FALSE(game->IsGamePause());
}

TEST_F(BattleScreenTest, TestInputsIgnoreWhatDoesNotParse) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    level->LevelRunTime = 5;
    // In turn: nothing, letters, a fraction, trailing text, a leading space, and a number beyond a
    // 32-bit integer. The whole text must be one integer, or the input changes nothing. No frame
    // runs in the loop, so the clock must still read exactly 5. The role input is checked only
    // through the clock and the stage.
    for (const char* bad : {"", "abc", "1.5", "7x", " 3", "99999999999"}) {
        ui->OnTestInputTimeChanged(bad);
        ui->OnTestInputLevelChanged(bad);
        ui->OnTestInputRoleChanged(bad);
        EXPECT_FLOAT_EQ(level->LevelRunTime, 5) << bad;
        EXPECT_EQ(level->CurLevelIndex, 0) << bad;
    }
    ui->OnTestInputTimeChanged("42");
    EXPECT_FLOAT_EQ(level->LevelRunTime, 42);
}

TEST_F(BattleScreenTest, TheLevelInputClearsTheRunningBattleBeforeEnteringTheNewOne) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    engine::GameObject* oldHero = game->roleManager->RoleObject();
    ASSERT_NE(oldHero, nullptr);
    // The Ref turns false once its object is destroyed, which a raw pointer could not show;
    // reading through oldHero after the switch would be invalid.
    engine::Ref<engine::GameObject> old = oldHero;
    ui->OnTestInputLevelChanged("4");
    Frames(2);
    EXPECT_FALSE(old) << "the old hero is gone, not left beside the new one";
    EXPECT_EQ(level->CurLevelIndex, 4);
    EXPECT_NE(game->roleManager->RoleObject(), nullptr);
}

TEST_F(BattleScreenTest, WeaponInputsShowAndSetTheSelectedWeaponsNamedStats) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    ASSERT_FALSE(Hero().bullets.empty());
    const int kind = static_cast<int>(Hero().bullets.front().first);
    // The object's name matters: it is the stat name the screen asks the weapon for. Each field
    // also has to join testInputs for the screen to fill it. This local name hides the fixture's
    // input driver inside the test.
    auto input = [&](const char* name) {
        auto* field = engine::GameObject::Create(name, ui->transform())->AddComponent<engine::InputField>();
        ui->testInputs.emplace_back(field);
        return field;
    };
    engine::InputField* type = input("type");
    engine::InputField* track = input("trackCount");
    engine::InputField* unknown = input("noSuchStat");
    type->SetText(std::to_string(kind));
    ui->OnTestInputValueChanged(type, type->text);
    EXPECT_EQ(track->text, "1") << "filled from the weapon";
    EXPECT_EQ(unknown->text, "");
    ui->OnTestInputValueChanged(track, "4");
    EXPECT_EQ(weapons.made[kind]->fields["trackCount"], 4);
    ui->OnTestInputValueChanged(track, "four");
    EXPECT_EQ(weapons.made[kind]->fields["trackCount"], 4);
}

TEST_F(BattleScreenTest, StatPanelsFillTheWidgetsTheyHave) {
    // The third format asks for a second value, but a stat line supplies just one. {0} is still
    // filled, with 0, and {1} stays in the text.
    UseTexts({{1, "生命：{0}"}, {2, "伤害：{0}"}, {3, "{1}{0}"}});
    auto* panel = engine::GameObject::Create("Stats");
    // The lines are in place before PersonalInfo is added, and the size check below confirms that
    // it picked up all three. No battle is entered; the hero's data is enough.
    for (int i = 0; i < 3; ++i)
        engine::GameObject::Create("Line", panel->transform())->AddComponent<engine::Text>();
    auto* info = panel->AddComponent<PersonalInfo>();
    Hero().hp = 120;
    Hero().bDamageRate = 0.25f;
    Frame();
    ASSERT_EQ(info->_infoText.size(), 3u);
    EXPECT_EQ(info->_infoText[0]->text, "生命：120");
    EXPECT_EQ(info->_infoText[1]->text, "伤害：0.25");
    EXPECT_EQ(info->_infoText[2]->text, "{1}0") << "a faulty format shows as written";
}

}  // namespace

namespace {

// The battle screen's joystick widget steers the hero: a touch or mouse drag anywhere on the
// lower screen, the keys, and the gamepad stick, each the same way.
TEST_F(BattleScreenTest, TheScreensJoystickKeysAndStickEachWalkTheHeroTheSameWay) {
    ASSERT_NE(EnterStage(), nullptr);
    // Returns how far the hero moved, not where he ended, because each walk begins where the last
    // one stopped. The two frames after stop let the release take effect before the next way of
    // steering is tried.
    auto walked = [&](const std::function<void()>& start, const std::function<void()>& stop) {
        const engine::Vector3 from = game->GetPlayerPos();
        start();
        Frames(30);
        stop();
        Frames(2);
        const engine::Vector3 to = game->GetPlayerPos();
        return engine::Vector2{to.x - from.x, to.y - from.y};
    };
    // The pointer moves in two steps with a frame after each of the first two events, so the
    // widget sees a press and then a drag. Those frames already move time on, which is one reason
    // the comparison with the keys allows a difference of 0.1.
    const engine::Vector2 drag = walked(
        [&] {
            input->PointerDown({360, 300});
            Frame();
            input->PointerMove({330, 300});
            Frame();
            input->PointerMove({300, 300});  // left
        },
        [&] { input->PointerUp({300, 300}); });
    // The same path as the mouse drag, with a pointer id passed to mark it as a finger.
    const engine::Vector2 touch = walked(  // a finger, not the mouse, on the same joystick
        [&] {
            input->PointerDown({360, 300}, 0);
            Frame();
            input->PointerMove({330, 300}, 0);
            Frame();
            input->PointerMove({300, 300}, 0);
        },
        [&] { input->PointerUp({300, 300}, 0); });
    const engine::Vector2 keys = walked([&] { input->Press(engine::KeyCode::A); },
                                        [&] { input->Release(engine::KeyCode::A); });
    const engine::Vector2 arrow = walked([&] { input->Press(engine::KeyCode::LeftArrow); },
                                         [&] { input->Release(engine::KeyCode::LeftArrow); });
    // The axis value is captured by copy, as the function runs later, when the input is fed.
    // Letting go needs a value of its own, so stop sends 0 to centre the stick.
    auto stickAt = [&](float x) {
        input->Next([x](engine::InputFeed& f) { f.GamepadAxisValue(engine::GamepadAxis::LeftX, x); });
    };
    const engine::Vector2 stick = walked([&] { stickAt(-1); }, [&] { stickAt(0); });
    const std::pair<const char*, engine::Vector2> walks[] = {
        {"drag", drag}, {"touch", touch}, {"keys", keys}, {"arrow", arrow}, {"stick", stick}};
    // Direction is checked for each way of steering before the distances are compared; otherwise
    // five walks that all failed to move would agree with one another.
    for (const auto& [what, d] : walks) {
        EXPECT_LT(d.x, -0.5f) << what << " walks left";
        EXPECT_NEAR(d.y, 0, 0.05f) << what;
    }
    EXPECT_NEAR(drag.x, keys.x, 0.1f) << "a full joystick deflection walks as fast as a key";
    EXPECT_NEAR(stick.x, keys.x, 0.1f);
    EXPECT_NEAR(touch.x, drag.x, 0.1f) << "a finger steers as the mouse does";
    EXPECT_NEAR(arrow.x, keys.x, 0.1f) << "the arrows steer as WASD does";
}

}  // namespace
