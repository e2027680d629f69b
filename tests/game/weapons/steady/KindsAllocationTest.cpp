// The frost ray, poison, arrow, black shadow, fear eddy, chain lightning and devil fire allocate
// nothing in a steady battle: volleys from their pools, chains with their kept links, shadows
// with their claims, every projectile moving and hitting. Nor do the kills: deaths with their
// sound and fade, drops collected, splits and transfers, freezes, the crowd made again from its
// pools. Counted as the benchmarks' counter does, by replacing the global allocation functions in
// this test program (every form that pairs with a plain free, so the sanitizers' own forms never
// meet ours).
#include "game/weapons/KindsWorld.h"

#include "game/core/ObjectPooler.h"
#include "game/data/BuffType.h"
#include "game/drops/FallItemManager.h"
#include "game/framework/AudioMng.h"
#include "game/persist/DataMng.h"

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

// The kills' path: a crowd around the hero dies a few a frame (each with its death sound, fade,
// drops and, for the slimes and the nest, its young), drops fly to the hero and are collected,
// every fifth hit also freezes, and the dead are made again from their pools. Only the roster
// file's write for the coins (at most once a second, a file write with its text and cipher) may
// allocate; the frames without one allocate nothing.
TEST_F(KindsAllocation, KillsDropsSplitsAndRespawnsAllocateNothingInSteadyState) {
    // No level-up: the award choice is the screens' matter.
    UseLevels({{1, 1 << 30, 1}});
    // Every drop lies within the hero's reach and flies to it.
    Hero().pickRadius = 0.5f;
    Hero().appealRadius = 4.0f;
    // The sound player's voices are the audio's matter (it adds a player when all are busy).
    ostra::AudioMng::Instance()->SetSoundMute(true);
    // Bat_1, Slime_2 (splits into two), Ghost_1, BatNest (its bats come out at its death).
    constexpr int kKinds[] = {1, 8, 16, 81};
    constexpr int kCrowd = 48;
    int made = 0;
    auto place = [&](int i) {
        // From 1.6 units out: none touches the hero (whose hurt is not the kills' matter).
        const float a = static_cast<float>(i) * 0.37f, r = 1.6f + 0.05f * static_cast<float>(i % 20);
        return engine::Vector3{r * std::cos(a), r * std::sin(a), 0};
    };
    auto frame = [&](int f) {
        for (int k = manager->LivingCount(); k < kCrowd; ++k, ++made)
            if (engine::GameObject* go = manager->CreateMonsterInPos(kKinds[made % 4], place(made)))
                go->GetComponent<ostra::MonsterBase>()->Speed = 0;
        // Three of the living a frame, in turn around the list.
        int hit = 0;
        const std::vector<ostra::MonsterBase*>& active = manager->ActiveMonsters();
        for (size_t i = 0; i < active.size() && hit < 3; ++i) {
            ostra::MonsterBase* m = active[(i + static_cast<size_t>(f) * 7) % active.size()];
            if (!m || m->bDeath) continue;
            ++hit;
            if ((f + hit) % 5 == 0) m->AddBuff(ostra::BuffType::Frozen, 1);
            m->GetHurt(1000);
        }
        Frame(1.0f / 60);
    };
    // The crowd, its young and the drops reach their counts; then the pools are sized for the
    // battle, as a game does at its start, and every copy has been handed out at least once.
    int f = 0;
    for (; f < 900; ++f) frame(f);
    ostra::ObjectPooler* pooler = ostra::ObjectPooler::Instance();
    ASSERT_TRUE(pooler);
    for (const auto& pool : pooler->Pools) {
        const size_t target = pool->Items.size() * 3 / 2;
        while (pool->Items.size() < target && pooler->CreatePooledObject(*pool)) {}
    }
    for (const int end = f + 600; f < end; ++f) frame(f);

    ostra::FallItemManager* drops = ostra::FallItemManager::Instance();
    ASSERT_TRUE(drops);
    const int kills = level->MonsterKillNum, exp = Hero().exp;
    const int money = ostra::DataMng::Instance()->RoleSlotData.moneyNum;
    const int writes = drops->PurseSaves();
    long counted = 0, quietFrames = 0;
    for (const int end = f + 240; f < end; ++f) {
        const int before = drops->PurseSaves();
        const long allocs = ostra_test::AllocationCount();
        frame(f);
        if (drops->PurseSaves() != before) continue;  // the roster file was written
        counted += ostra_test::AllocationCount() - allocs;
        ++quietFrames;
    }
    EXPECT_EQ(counted, 0) << "allocations in " << quietFrames << " frames without a purse write";
    EXPECT_GE(quietFrames, 230);
    EXPECT_GT(drops->PurseSaves(), writes) << "coins came in";
    EXPECT_GE(level->MonsterKillNum - kills, 600) << "the kills went on";
    EXPECT_GT(Hero().exp - exp, 100) << "gems were collected";
    EXPECT_GT(ostra::DataMng::Instance()->RoleSlotData.moneyNum, money);
}

}  // namespace
}  // namespace kinds_test
