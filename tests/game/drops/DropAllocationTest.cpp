// The drops' per-frame work allocates nothing in steady state: gems left by kills near a walking
// hero, attracted, flown and collected, while thousands more rest in the field. Counted as the
// benchmarks' allocation counter does (bench/support/AllocationCounter.h), by replacing the global
// allocation functions in this test program; every form that pairs with a plain free is replaced,
// so that the sanitizers' own forms never meet ours.
#include "DropWorld.h"

#include "game/framework/AudioMng.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "support/CountingAllocator.h"

namespace {

using drops_test::DropWorld;

TEST(DropAllocationCounter, CountsThisProgramsAllocations) {
    const long before = ostra_test::AllocationCount();
    auto* p = new int(3);
    delete p;
    EXPECT_EQ(ostra_test::AllocationCount() - before, 1);
}

TEST_F(DropWorld, PickupAndFlightAllocateNothingInSteadyState) {
    Enter({0, 0, 0}, 0.5f, 2.0f);
    // The sounds are the audio service's; the drops' own work is counted.
    ostra::AudioMng::Instance()->SetSoundMute(true);
    engine::RandomSource rng(5);
    for (int i = 0; i < 3000; ++i) Drop(1 + i % 3, {rng.Range(-40.0f, 40.0f), rng.Range(-40.0f, 40.0f), 0});
    // A circle within the ground's middle cell: the ground's own cell swap is not the drops'.
    float angle = 0;
    auto frame = [&](bool kill) {
        angle += 5.0f / 60 / 6;
        const engine::Vector3 h{6 * std::cos(angle), 6 * std::sin(angle), 0};
        MoveHero(h);
        if (kill) {
            const float a = rng.Range(0.0f, 6.28f), r = rng.Range(1.0f, 2.0f);
            Drop(1 + static_cast<int>(angle * 100) % 3, {h.x + r * std::cos(a), h.y + r * std::sin(a), 0});
        }
        Frame(1 / 60.0f);
    };
    for (int i = 0; i < 600; ++i) frame(true);  // pools, lists and scratch at their sizes
    const int exp = Role().exp;
    const long before = ostra_test::AllocationCount();
    for (int i = 0; i < 240; ++i) frame(i % 2 == 0);
    EXPECT_EQ(ostra_test::AllocationCount() - before, 0);
    EXPECT_GT(Role().exp - exp, 60) << "drops were collected while counting";
    EXPECT_GT(manager->InPlayCount(), 2500);
}

}  // namespace
