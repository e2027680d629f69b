// The battle screen's per-frame work allocates nothing in steady state: the caption, clock,
// level, coins, stats and experience bar unchanged, the experience bar easing, the hurt flash
// fading and damage numbers in flight. Counted by replacing the global allocation functions in
// this test program, as the hero's upkeep test does (every form that pairs with a plain free, so
// the sanitizers' own forms never meet ours).

#include "BattleScreensWorld.h"

#include "game/monsters/DamageNumbers.h"
#include "game/ui/screens/ExpBar.h"
#include "game/ui/screens/LevelTxt.h"
#include "game/ui/screens/MoneyInfoPanel.h"
#include "game/ui/screens/PersonalInfo.h"

#include "engine/ui/Text.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/CountingAllocator.h"

namespace {

using namespace ostra;

class HudAllocationTest : public screens_test::BattleScreensWorld {};

TEST_F(HudAllocationTest, ASteadyBattleScreenFrameAllocatesNothing) {
    OstraGameUI* ui = EnterStage();
    ASSERT_NE(ui, nullptr);
    engine::GameObject* root = ui->gameObject();
    auto* bar = root->GetComponentInChildren<ExpBar>();
    auto* levelTxt = root->GetComponentInChildren<LevelTxt>();
    auto* money = root->GetComponentInChildren<MoneyInfoPanel>();
    ASSERT_TRUE(bar && levelTxt && money);
    auto* stats = engine::GameObject::Create("Stats", root->transform());
    for (int i = 0; i < PersonalInfo::LineCount; ++i)
        engine::GameObject::Create("Line", stats->transform())->AddComponent<engine::Text>();
    auto* info = stats->AddComponent<PersonalInfo>();
    DamageNumbers* numbers = ui->damageNumbers.Get();
    ASSERT_NE(numbers, nullptr);

    auto hud = [&] {
        ui->Update();
        bar->Update();
        levelTxt->Update();
        money->Update();
        info->Update();
        numbers->Update();
    };
    const struct {
        const char* what;
        std::function<void()> before;
    } cases[] = {
        {"nothing changes", [] {}},
        {"the experience bar eases to a new fill", [&] { Hero().exp += 3; }},
        {"the hurt flash fades", [&] { ui->ShowRoleHurt(20, 100); }},
        {"damage numbers fly", [&] {
             for (int i = 0; i < 40; ++i) ui->ShowDamage(7, {0, 0, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        hud();  // a changed value is written once, which may allocate
        const long before = ostra_test::AllocationCount();
        for (int frame = 0; frame < 20; ++frame) hud();
        EXPECT_EQ(ostra_test::AllocationCount() - before, 0);
    }
}

}  // namespace
