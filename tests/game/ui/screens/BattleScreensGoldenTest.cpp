// The shipped battle screen mid-battle and the award choice with three cards, drawn by the
// software backend at half the portrait reference over a real battle, compared with committed
// images.

#include "BattleScreensWorld.h"

#include "support/GoldenImage.h"

#include "game/data/RoleLevelUpTemplate.h"

#include "engine/render/RenderService.h"
#include "engine/render/SoftwareRenderer.h"

using namespace ostra;
using namespace screens_test;
using ostra_test::MatchesGolden;

namespace {

class BattleScreensGolden : public BattleScreensWorld {
protected:
    void SetUp() override {
        auto r = engine::SoftwareRenderer::Create(360, 640);
        ASSERT_NE(r, nullptr);
        sw = r.get();
        engine::RenderService::Current().Attach(std::move(r));
        BattleScreensWorld::SetUp();
    }
    engine::SoftwareRenderer* sw = nullptr;
};

TEST_F(BattleScreensGolden, BattleScreenMidBattle) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    Hero().hp = 100000;  // the crowd may touch the hero; nobody dies in the picture
    Frames(420);         // the first bats arrive
    // Three fifths of the way through level 3.
    auto* levels = Tables().GetTemp<RoleLevelUpTemplate>();
    const int low = levels->GetRoleLevelUpInfo(2)->needExp(), high = levels->GetRoleLevelUpInfo(3)->needExp();
    Hero().level = 3;
    Hero().exp = low + (high - low) * 3 / 5;
    // Drag the joystick up and to the left, from the lower middle of the screen.
    input->PointerDown({180, 150});
    Frame();
    for (int i = 1; i <= 6; ++i) {
        input->PointerMove({180 - 6.0f * i, 150 + 5.0f * i});
        Frame();
    }
    const engine::Vector3 hero = game->GetPlayerPos();
    ui->ShowDamage(12, {hero.x + 1.5f, hero.y + 1, 0});
    ui->ShowDamage(48, {hero.x - 2, hero.y + 2, 0});
    ui->ShowDamage(160, {hero.x + 0.5f, hero.y + 3, 0});
    Frames(34);
    ui->ShowRoleHurt(30, 100);
    Frames(6);
    EXPECT_TRUE(MatchesGolden(*sw, "battle_screen", {.tolerance = 10, .maxDifferentPixels = 400}));
}

TEST_F(BattleScreensGolden, AwardChoiceWithThreeCards) {
    ASSERT_NE(EnterStage(), nullptr);
    Frames(60);
    OstraAwardPanel* panel = Offer({1001, 4, 105});
    ASSERT_NE(panel, nullptr);
    Frames(40);
    EXPECT_EQ(panel->ShownCount(), 3);
    EXPECT_TRUE(MatchesGolden(*sw, "award_choice", {.tolerance = 10, .maxDifferentPixels = 400}));
}

}  // namespace
