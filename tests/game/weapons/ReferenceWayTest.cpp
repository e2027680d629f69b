// The weapon side's fast paths (one delay queue, kept pools and buffers, pruned bookkeeping)
// against the plain way they replace (BulletReference): the same seeded battle with many kinds
// firing at a real crowd ends with the same monsters hurt the same.
#include "WeaponWorld.h"

#include "game/weapons/BulletDefines.h"

#include "engine/core/Random.h"

using namespace ostra;
using weapons_test::WeaponWorld;

namespace {

class ReferenceWay : public WeaponWorld {
protected:
    void TearDown() override {
        BulletReference::enabled = false;
        WeaponWorld::TearDown();
    }
    /// Hit points taken from a fixed crowd by 6 s of fire, and the projectiles put back.
    std::pair<long, int> Battle(bool reference) {
        BulletReference::enabled = reference;
        // A clean field, as a replay leaves it: no hero, monsters or projectiles of a battle before.
        roles->DestroyRole();
        manager->ClearMonsterInfo();
        ObjectPooler::Instance()->Reset();
        EnterWith(RoleType::Warrior, true);
        engine::Random::InitState(11);
        // Kinds whose pooled copies are interchangeable: which free copy a shot takes (the
        // reference takes the first, the game the next in turn) then changes nothing. A chain's
        // links draw their jitter from a source seeded when the copy is made, so with it the two
        // ways part as soon as they make copies at different moments.
        for (BulletType k :
             {BulletType::Point, BulletType::ForwardPoint, BulletType::Spiral, BulletType::ShellBlast,
              BulletType::SwordSlash, BulletType::Fireball, BulletType::Arrow, BulletType::DevilFire})
            Carry(k);
        std::vector<MonsterBase*> crowd;
        for (int i = 0; i < 60; ++i) {
            const float a = 0.7f * static_cast<float>(i), r = 1.0f + 0.1f * static_cast<float>(i);
            crowd.push_back(Monster({r * std::cos(a), r * std::sin(a), 0}));
        }
        Frames(360, 1.0f / 60);
        long taken = 0;
        for (MonsterBase* m : crowd) taken += 1000000 - m->HP;
        int despawns = 0;
        ObjectPooler* pooler = ObjectPooler::Instance();
        for (auto& pool : pooler->Pools)
            for (auto& item : pool->Items) despawns += item.Despawns;
        return {taken, despawns};
    }
};

}  // namespace

TEST_F(ReferenceWay, TheFastPathsGiveWhatThePlainWayGives) {
    const auto fast = Battle(false);
    const auto plain = Battle(true);
    const auto again = Battle(false);
    EXPECT_EQ(fast, again) << "the battle replays exactly";
    EXPECT_GT(fast.first, 0);
    EXPECT_EQ(fast.first, plain.first);
    EXPECT_GT(fast.second, 0);
}
