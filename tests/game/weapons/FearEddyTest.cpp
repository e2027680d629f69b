// The fear eddy: there from the moment the weapon is prepared, on the hero every frame at the
// weapon's size of that frame, hurting what comes close; one given a lifetime goes back to the
// pool through the holder found at stop time, or straight back without one.
#include "KindsWorld.h"

#include "game/weapons/FearEddyTrack.h"

namespace kinds_test {
namespace {

using ostra::BulletController;
using ostra::MonsterBase;

class FearEddy : public KindsWorld {};

TEST_F(FearEddy, IsThereAsSoonAsItsWeaponIsPreparedAndStaysWithoutALifetime) {
    MoveHero({2, 1, 0});
    CarryAs(BulletType::FearEddy, {.spawnCd = 0, .speed = 0, .duration = 0, .scale = 2, .hurtType = 2});
    std::vector<BulletController*> eddies = InFlight(BulletType::FearEddy);
    ASSERT_EQ(eddies.size(), 1u) << "made by the preparation, before any frame";
    EXPECT_TRUE(Near(Pos(eddies[0]), {2, 1, 0}));
    Run(5, 0.05f);
    EXPECT_EQ(InFlight(BulletType::FearEddy), eddies) << "no lifetime, no interval: the same one eddy";
}

TEST_F(FearEddy, FollowsTheHeroAndTakesItsSizeEveryFrame) {
    ostra::BulletObject* data =
        CarryAs(BulletType::FearEddy, {.spawnCd = 0, .speed = 0, .duration = 0, .scale = 2, .hurtType = 2});
    BulletController* eddy = InFlight(BulletType::FearEddy).at(0);
    struct Step {
        engine::Vector3 hero;
        float scaleRate;
    };
    const Step steps[] = {{{1, 0, 0}, 0}, {{-3, 2, 0}, 0.5f}, {{-3, 2, 0}, 0.5f}, {{7, -7, 0}, -0.25f}};
    for (const Step& s : steps) {
        MoveHero(s.hero);
        data->scaleRate = s.scaleRate;
        Frame();
        EXPECT_TRUE(Near(Pos(eddy), s.hero));
        EXPECT_NEAR(eddy->transform()->localScale().x, 2 * (1 + s.scaleRate), 1e-5f);
    }
}

TEST_F(FearEddy, HurtsWhatStandsInItEveryHurtCd) {
    CarryAs(
        BulletType::FearEddy,
        {.spawnCd = 0, .speed = 0, .duration = 0, .scale = 2, .hurtType = 2, .hurtCd = 0.5f, .damage = 10});
    MonsterBase* close = Monster({1, 0.5f, 0});
    MonsterBase* far = Monster({3, 0, 0});
    Run(1.2f, 1.0f / 60);
    EXPECT_EQ(Hits(close), 3);
    EXPECT_EQ(Hits(far), 0);
}

TEST_F(FearEddy, WithALifetimeItGoesBackThroughTheHolderOfStopTimeOrStraightWithoutOne) {
    for (bool heroGone : {false, true}) {
        SCOPED_TRACE(heroGone);
        CarryAs(BulletType::FearEddy,
                {.spawnCd = 0, .speed = 0, .duration = 0.5f, .scale = 2, .hurtType = 2});
        BulletController* eddy = InFlight(BulletType::FearEddy).at(0);
        // Launched while its weapon was prepared: no holder knew it then.
        EXPECT_EQ(eddy->bulletInfo, nullptr);
        Run(0.55f, 1.0f / 60);
        ASSERT_TRUE(eddy->StopScheduled());
        if (heroGone) roles->DestroyRole();  // the holder goes with its hero before the stop
        Run(0.25f, 1.0f / 60);
        EXPECT_FALSE(eddy->gameObject()->activeSelf()) << "back in the pool";
        if (heroGone) break;
        EXPECT_TRUE(InFlight(BulletType::FearEddy).empty()) << "no interval: no new eddy";
        // Start the next case with the weapon put down.
        Logic()->bulletsInfo.clear();
        Hero().LockAllBullet();
    }
}

}  // namespace
}  // namespace kinds_test
