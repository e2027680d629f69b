// The hero's per-frame work allocates nothing in steady state: walking by joystick and by keys,
// facing, the walk animation's flag, three weapons stepped, regeneration ticking. Counted as the
// benchmarks' allocation counter does (bench/support/AllocationCounter.h), by replacing the global
// allocation functions in this test program; here every form that pairs with a plain free is
// replaced, so that the sanitizers' own forms never meet ours.
#include "HeroWorld.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/hero/JoyStick.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include "support/CountingAllocator.h"

namespace {

using hero_test::HeroWorld;
using ostra::BulletType;
using ostra::RoleType;

class UpkeepAllocationTest : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        UseHeroes({{.id = 1, .baseHp = 100, .bulletType = 4}});
        UseStars({});
        Enter(RoleType::Warrior);
        ASSERT_TRUE(Controller() && Logic());
        Logic()->AddBullet(BulletType::Fireball);
        Logic()->AddBullet(BulletType::Point);
        weapons.tickOrder.reserve(1 << 16);  // the stand-ins' own note must not count
        Hero().recoverRate = 3;
        Hero().hp = 1;  // regenerates all along
        Hero().hpRate = 1000;
    }
    /// Allocations made by `frames` runs of the hero's battle work.
    template <class Step>
    long Allocations(int frames, Step step) {
        for (int i = 0; i < 30; ++i) step(i);  // warm up: caches, first-use lists
        const long before = ostra_test::AllocationCount();
        for (int i = 0; i < frames; ++i) step(i);
        return ostra_test::AllocationCount() - before;
    }
};

TEST_F(UpkeepAllocationTest, JoystickWalkAllocatesNothing) {
    auto* joystick = engine::GameObject::Create("JoyStick")->AddComponent<ostra::JoyStick>();
    joystick->BeginDragAt({100, 100});
    Frame(0.1f);  // sets the frame time the steps below use
    const long n = Allocations(600, [&](int i) {
        // A drag that circles and sometimes comes back to its start.
        const float a = static_cast<float>(i) * 0.3f;
        joystick->DragTo(i % 7 == 0 ? engine::Vector2{100, 100}
                                    : engine::Vector2{100 + 80 * std::cos(a), 100 + 80 * std::sin(a)});
        Controller()->BattleUpdate();
        Logic()->BattleUpdate();
    });
    EXPECT_EQ(n, 0);
    EXPECT_GT(Logic()->bulletsInfo.size(), 2u);
    EXPECT_GT(weapons.tickOrder.size(), 1800u) << "the weapons were stepped";
    EXPECT_GT(Hero().hp, 50) << "the hero regenerated";
}

TEST_F(UpkeepAllocationTest, KeyboardWalkAllocatesNothing) {
    auto script = std::make_unique<engine::ScriptedInput>();
    script->Press(engine::KeyCode::D);
    script->Press(engine::KeyCode::W);
    engine::Input::Service().AddSource(std::move(script));
    Frame(0.1f);
    const float x = Controller()->transform()->position().x;
    const long n = Allocations(600, [&](int) {
        Controller()->BattleUpdate();
        Logic()->BattleUpdate();
    });
    EXPECT_EQ(n, 0);
    EXPECT_GT(Controller()->transform()->position().x, x + 10) << "the hero walked";
}

}  // namespace
