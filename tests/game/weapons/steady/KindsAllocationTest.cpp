// The frost ray, poison, arrow, black shadow, fear eddy, chain lightning and devil fire allocate
// nothing in a steady battle: volleys from their pools, chains with their kept links, shadows
// with their claims, every projectile moving and hitting. Counted as the benchmarks' counter
// does, by replacing the global allocation functions in this test program (every form that
// pairs with a plain free, so the sanitizers' own forms never meet ours).
#include "game/weapons/KindsWorld.h"

#include "game/framework/AudioMng.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/CountingAllocator.h"

namespace kinds_test {
namespace {

class KindsAllocation : public KindsWorld {};

TEST_F(KindsAllocation, SevenKindsFiringMovingAndHittingAllocateNothingInSteadyState) {
    // The shipped weapon records, each kind at a higher level: more projectiles, faster volleys.
    for (BulletType kind :
         {BulletType::FrostRay, BulletType::Poison, BulletType::Arrow, BulletType::BlackShadow,
          BulletType::FearEddy, BulletType::FlashChain, BulletType::DevilFire}) {
        ostra::BulletObject* data = Carry(kind);
        ASSERT_TRUE(data) << ToString(kind);
        data->AddTrackCountAdd(3);
        data->AddCd(0.5f);
    }
    // Sounds are left out: the sound player makes a component per sound played (a framework
    // matter, not the weapons').
    ostra::AudioMng::Instance()->SetSoundMute(true);
    // A crowd in every range: inside the eddy, along the ray and the arrows, within the chain's
    // and the shadow's reach, and some beyond.
    for (int i = 0; i < 80; ++i) {
        // From 1.2 units out: none touches the hero (whose hurt is not the weapons' matter).
        const float a = static_cast<float>(i) * 0.61f, r = 1.2f + static_cast<float>(i % 12);
        Monster({r * std::cos(a), r * std::sin(a), 0});
    }
    Face({1, 0});
    // Pools, links, claims and buffers grow to what the battle needs (the physics step's contact
    // reports too); every pool hands its copies out in turn, so each copy has been launched
    // before the count starts.
    Run(30, 1.0f / 60);
    // The battle is on: shots that last are in the air (the arrows are used up as they hit).
    ASSERT_FALSE(InFlight(BulletType::Poison).empty());
    ASSERT_FALSE(InFlight(BulletType::DevilFire).empty());
    const long before = ostra_test::AllocationCount();
    Run(4, 1.0f / 60);
    const long during = ostra_test::AllocationCount() - before;
    EXPECT_EQ(during, 0) << "allocations in 240 steady frames";
    EXPECT_FALSE(InFlight(BulletType::FlashChain).empty() && InFlight(BulletType::BlackShadow).empty());
}

}  // namespace
}  // namespace kinds_test
