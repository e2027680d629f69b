// The award choice over a real battle: each card's text and grant from its award record, one
// choice per offer however it is made (tap, keys 1 to 3, the gamepad), hidden spare cards, an
// empty offer, and resuming only when no other pausing screen is up.

#include "BattleScreensWorld.h"

#include "game/ui/framework/UIFocusNavigator.h"
#include "game/ui/screens/OstraLanguage.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace ostra;
using namespace screens_test;

namespace {

// Offers awards to the award screen during a running stage and checks what the cards show, what is
// granted and whether the game is paused. SetUp enters the stage first, then puts in its own award
// records and texts and leaves the hero a single weapon, so the expected texts and amounts follow
// from data in this file. A test makes an offer, lets the opening settle, chooses through a click,
// a key or the gamepad, and reads the recorded grants. The last test runs on the plain battle
// fixture, without these records.
class AwardChoiceTest : public BattleScreensWorld {
protected:
    void SetUp() override {
        BattleScreensWorld::SetUp();
        ASSERT_NE(EnterStage(), nullptr);
        // Awards of every shape: weapon awards for kinds 3 and 5 as rates (value below 1) and
        // as amounts, a new weapon with and without its record, a plain stat award.
        auto* table = Replace<AwardTemplate>(R"({"records": [
            {"id": 1, "type": 0, "value": 50.0, "image": "AwardIcon/HP", "maxGetNum": 9, "tips": "",
             "desc": 903,
             "allowedBullet": [], "bulletRate": []},
            {"id": 2, "type": 1, "value": 0.1, "image": "AwardIcon/HPMax", "maxGetNum": 9, "tips": "",
             "desc": 904,
             "allowedBullet": [], "bulletRate": []},
            {"id": 50, "type": 13, "value": 6.7, "image": "BulletIcon/Fireball", "maxGetNum": 1, "tips": "",
             "desc": 902, "allowedBullet": [], "bulletRate": []},
            {"id": 51, "type": 13, "value": 77, "image": "BulletIcon/Arrow", "maxGetNum": 1, "tips": "",
             "desc": 902, "allowedBullet": [], "bulletRate": []},
            {"id": 1000, "type": 7, "value": 0.5, "image": "AwardIcon/OwnAttack", "maxGetNum": 9, "tips": "",
             "desc": 901, "allowedBullet": [3, 5], "bulletRate": [20, 30]},
            {"id": 1001, "type": 7, "value": 2, "image": "AwardIcon/OwnTrack", "maxGetNum": 9, "tips": "",
             "desc": 901, "allowedBullet": [3, 5], "bulletRate": [20, 30]}]})");
        ASSERT_NE(table, nullptr);
        // Text 105 is the name shown for weapon kind 5, and 901 to 904 are the descriptions that
        // the award records point to.
        UseTexts({{105, "火球"},
                  {106, "冰刺"},
                  {901, "{0}伤害+{1}%"},
                  {902, "获得{0}"},
                  {903, "恢复{0}生命"},
                  {904, "生命上限+10%"}});
        // With kind 5 alone, a weapon award for kinds [3, 5] with rates [20, 30] can match just
        // its second entry, so the card must show 30.
        Hero().LockAllBullet();
        ASSERT_NE(Hero().UnlockBullet(5), nullptr) << "the hero carries weapon kind 5 only";
    }
    ItemInfoPanel* Card(OstraAwardPanel* panel, int i) {
        return panel->ItemPanels[static_cast<size_t>(i)].Get();
    }
    std::string Tips(OstraAwardPanel* panel, int i) { return Card(panel, i)->AwardTips->text; }
    // Holds the key for one frame and releases it for another, so a following press of the same
    // key counts as a new one.
    void Key(engine::KeyCode key) {
        input->Press(key);
        Frame();
        input->Release(key);
        Frame();
    }
    void Pad(engine::GamepadButton b) {
        // The feed function is handed over to be run later, so it takes the button by value.
        input->Next([b](engine::InputFeed& f) { f.GamepadButtonState(b, true); });
        Frame();
        input->Next([b](engine::InputFeed& f) { f.GamepadButtonState(b, false); });
        Frame();
    }
    /// Waits out the screen's opening, so its touch mask is down.
    void Settle() { Frames(40); }
};

TEST_F(AwardChoiceTest, EachCardDescribesItsAwardAndGrantsItsValue) {
    const struct {
        int id;
        const char* tips;
        // Worked for kind 5 with rate 30: award 1000 has value 0.5, below 1, so it is a rate and
        // grants 30 / 100 = 0.3. Award 1001 has value 2, so it is an amount and grants 30. Both
        // cards read +30%.
        float granted;
        bool toWeapon;
        const char* what;
    } cases[] = {
        {1000, "火球伤害+30%", 0.3f, true, "a rate award shows the percentage and grants the fraction"},
        {1001, "火球伤害+30%", 30, true, "an amount award grants what it shows"},
        {1, "恢复{0}生命", 50, false, "a plain award shows its text as written and grants its value"},
        {50, "获得冰刺", 50, false, "a new weapon is named by its kind and carries the card's last value"},
        {51, "获得", 50, false, "a kind without a weapon record shows an empty name"},
    };
    // The order of the cases matters. Awards 50 and 51 expect 50, which is the value that award 1
    // left on the card just before them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OstraAwardPanel* panel = Offer({c.id});
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Tips(panel, 0), c.tips);
        EXPECT_NE(Card(panel, 0)->AwardIcon->sprite, nullptr) << "the card shows the award's picture";
        Card(panel, 0)->SelectButton->onClick.Invoke();
        ASSERT_FALSE(awards->grants.empty());
        EXPECT_EQ(awards->grants.back().id, c.id);
        EXPECT_FLOAT_EQ(awards->grants.back().value, c.granted);
        // The card keeps its weapon between offers, so only weapon awards are checked here.
        if (c.toWeapon) {
            EXPECT_EQ(awards->grants.back().bullet, Hero().GetBullet(static_cast<BulletType>(5)));
        }
        // Checked before any frame runs, so the game resumes within the click itself.
        EXPECT_FALSE(game->IsGamePause());
        // Lets the closing animation end before the screen is looked up; until then it would still
        // be found.
        Settle();
        EXPECT_EQ(AwardScreen(), nullptr) << "closed after the choice";
    }
}

TEST_F(AwardChoiceTest, AChoiceIsAppliedOnceHoweverItIsMade) {
    OstraAwardPanel* panel = Offer({1, 2, 1000});
    ASSERT_NE(panel, nullptr);
    Settle();
    Card(panel, 1)->SelectButton->onClick.Invoke();
    // Three more attempts after the choice: another card, the chosen card's handler called
    // directly, and a key. None may add a grant.
    Card(panel, 0)->SelectButton->onClick.Invoke();
    Card(panel, 1)->OnClickSelect();
    Key(engine::KeyCode::Alpha3);
    ASSERT_EQ(awards->grants.size(), 1u);
    EXPECT_EQ(awards->grants[0].id, 2);
    // Each card has one listener however often it was filled.
    Settle();
    panel = Offer({1, 2, 1000});
    // Fills the same cards a second time without a choice in between. If each fill added a
    // listener, the one click below would grant twice and the total would be 3 instead of 2.
    panel = Offer({1, 2, 1000});
    Settle();
    Card(panel, 0)->SelectButton->onClick.Invoke();
    EXPECT_EQ(awards->grants.size(), 2u) << "a new offer takes a new choice, once";
}

TEST_F(AwardChoiceTest, KeysOneToThreeAndTheGamepadChoose) {
    OstraAwardPanel* panel = Offer({1, 2, 1000});
    Settle();
    Key(engine::KeyCode::Alpha2);
    ASSERT_EQ(awards->grants.size(), 1u);
    EXPECT_EQ(awards->grants[0].id, 2);
    Settle();

    panel = Offer({1, 2, 1000});
    Settle();
    auto* focus = manager->GetComponent<UIFocusNavigator>();
    ASSERT_NE(focus, nullptr) << "the scene's screen stack has its focus";
    Pad(engine::GamepadButton::DPadDown);  // the focus appears on the first card
    // Two steps to the right take the focus from the first card to the third, whose award is 1000.
    Pad(engine::GamepadButton::RightShoulder);
    Pad(engine::GamepadButton::RightShoulder);
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_EQ(focus->Focused(), Card(panel, 2)->SelectButton.Get());
    Pad(engine::GamepadButton::A);
    ASSERT_EQ(awards->grants.size(), 2u);
    EXPECT_EQ(awards->grants[1].id, 1000);
}

TEST_F(AwardChoiceTest, ATapChoosesWhileTheGameIsPaused) {
    OstraAwardPanel* panel = Offer({1, 2, 1000});
    Settle();
    ASSERT_TRUE(game->IsGamePause());
    engine::Vector3 corners[4];
    Card(panel, 1)->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the card wherever
    // the layout has put it.
    Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    ASSERT_EQ(awards->grants.size(), 1u);
    EXPECT_EQ(awards->grants[0].id, 2);
    EXPECT_FALSE(game->IsGamePause()) << "resumed before the close animation ends";
    // Sampled after the choice, so any growth over the next frame comes from the resumed battle
    // and not from time before the pause.
    const float t = level->LevelRunTime;
    Frame();
    EXPECT_NE(AwardScreen(), nullptr) << "still fading out";
    EXPECT_GT(level->LevelRunTime, t) << "the battle runs under it";
    Frames(20);
    EXPECT_EQ(AwardScreen(), nullptr);
}

TEST_F(AwardChoiceTest, CardsBeyondTheOfferAreHiddenAndAnEmptyOfferResumes) {
    OstraAwardPanel* panel = Offer({1, 2});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ShownCount(), 2);
    EXPECT_TRUE(Card(panel, 1)->gameObject()->activeSelf());
    EXPECT_FALSE(Card(panel, 2)->gameObject()->activeSelf());
    Settle();
    // The third card is hidden, but its key still arrives. It must neither grant anything nor use
    // up the offer, since key 1 has to work right after it.
    Key(engine::KeyCode::Alpha3);
    EXPECT_TRUE(awards->grants.empty()) << "no third card to choose";
    Key(engine::KeyCode::Alpha1);
    EXPECT_EQ(awards->grants.size(), 1u);
    Settle();

    // With nothing to choose, no click could ever resume the game, so the screen must resume it
    // and close without the player.
    panel = Offer({});
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(game->IsGamePause());
    Settle();
    EXPECT_EQ(AwardScreen(), nullptr);
}

TEST_F(AwardChoiceTest, PickingResumesOnlyWhenNoOtherPausingScreenIsOpen) {
    OstraAwardPanel* panel = Offer({1, 2, 1000});
    Settle();
    ASSERT_NE(manager->Open(UIName::OstraSettingsUI), nullptr);
    // The award choice is complete and granted, but the pause belongs to the settings as well, so
    // resuming here would run the battle behind an open screen.
    Card(panel, 0)->SelectButton->onClick.Invoke();
    EXPECT_EQ(awards->grants.size(), 1u);
    EXPECT_TRUE(game->IsGamePause()) << "the settings still hold the game";
}

TEST_F(AwardChoiceTest, AnOfferMadeByTheGrantKeepsTheScreenOpen) {
    OstraAwardPanel* panel = Offer({1, 2, 1000});
    Settle();
    // The grant raises a level, which offers anew on the same screen.
    awards->onGrant = [&] {
        awards->onGrant = nullptr;
        Offer({2, 1, 1000});
    };
    Card(panel, 0)->SelectButton->onClick.Invoke();
    // The new offer arrives while the first choice is still being handled. The rest of that
    // handling must not resume the game or close the screen the new offer is using.
    EXPECT_TRUE(game->IsGamePause());
    Settle();
    ASSERT_EQ(AwardScreen(), panel) << "still open for the new offer";
    // The first card now shows award 2, so the cards were filled again and are not left over from
    // the first offer.
    EXPECT_EQ(Tips(panel, 0), "生命上限+10%");
}

TEST_F(AwardChoiceTest, ALevelUpOpensTheChoiceWithTheDrawnAwards) {
    awards->offer = {1000, 1, 2};
    // Goes through the hero's own level-up instead of the Offer helper, with enough experience to
    // be sure of a new level. The awards set above are what the draw hands out.
    Hero().AddExp(100000);
    OstraAwardPanel* panel = AwardScreen();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(game->IsGamePause());
    EXPECT_EQ(panel->ShownCount(), 3);
    EXPECT_EQ(Tips(panel, 0), "火球伤害+30%");
}

}  // namespace

namespace {

// The screen's own labels and the stats follow the display language, as every label does.
TEST_F(BattleScreensWorld, TheAwardChoiceFollowsTheDisplayLanguage) {
    ASSERT_NE(EnterStage(), nullptr);
    OstraAwardPanel* panel = Offer({1, 4, 105});
    ASSERT_NE(panel, nullptr);
    Frames(30);
    // Collects the texts afresh at each call, so a check after the language change sees the
    // rewritten labels and not an earlier copy.
    auto texts = [&] {
        std::vector<std::string> out;
        for (engine::Text* t : panel->gameObject()->GetComponentsInChildren<engine::Text>())
            out.push_back(t->text);
        return out;
    };
    auto has = [&](const std::string& want) {
        for (const std::string& t : texts())
            if (t == want) return true;
        return false;
    };
    EXPECT_TRUE(has("升级！选择一项奖励"));
    // The number is read from the hero, so the check does not depend on the hero's starting
    // health.
    EXPECT_TRUE(has("生命：" + std::to_string(Hero().hp)));
    OstraLanguage::Set(LanguageType::English);
    Frames(2);
    EXPECT_TRUE(has("Level up! Choose an award"));
    EXPECT_TRUE(has("Tap a card, or press 1, 2 or 3"));
    EXPECT_TRUE(has("HP: " + std::to_string(Hero().hp))) << "the stats are written again";
    // The language is set by a static call, so it is put back to Chinese for whatever runs next.
    OstraLanguage::Set(LanguageType::Chinese);
}

}  // namespace
