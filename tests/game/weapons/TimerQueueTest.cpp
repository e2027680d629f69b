// The one ordered queue of projectile delays: calls come in order of due time, then of asking;
// real time drives it, also at time scale 0; an entry of a launch that ended or of a projectile
// that is gone calls nothing.
#include "WeaponWorld.h"

#include "engine/core/Objects.h"

using namespace ostra;
using weapons_test::WeaponWorld;

namespace {

class NotingTrack : public BulletTrack {
    OSTRA_COMPONENT(NotingTrack, BulletTrack)
public:
    void OnBulletTimer(int32_t event) override { heard.push_back(event); }
    std::vector<int32_t> heard;
};

class TimerQueue : public WeaponWorld {
protected:
    BulletController* Projectile() {
        engine::GameObject* go = engine::GameObject::Create("Shot");
        NotingTrack* t = go->AddComponent<NotingTrack>();
        BulletController* c = go->AddComponent<BulletController>();
        EXPECT_EQ(c->track.Get(), t);
        return c;
    }
    static std::vector<int32_t>& Heard(BulletController* c) {
        return static_cast<NotingTrack*>(c->track.Get())->heard;
    }
};

}  // namespace

TEST_F(TimerQueue, CallsComeByDueTimeThenByOrderOfAsking) {
    EnterWith(RoleType::Warrior, true);
    BulletController* c = Projectile();
    const struct {
        float delay;
        int32_t event;
    } asks[] = {{0.3f, 1}, {0.1f, 2}, {0.2f, 3}, {0.1f, 4}, {0.0f, 5}};
    for (auto a : asks) c->ScheduleTimer(a.delay, a.event);
    engine::Time::SetTimeScale(0);  // real time goes on during a pause
    Frames(8, 0.05f);
    EXPECT_EQ(Heard(c), (std::vector<int32_t>{5, 2, 4, 3, 1}));
    EXPECT_EQ(BulletTimerQueue::Instance().Pending(), 0u);
    engine::Time::SetTimeScale(1);
}

TEST_F(TimerQueue, EntriesOfAnEndedLaunchOrAGoneProjectileCallNothing) {
    EnterWith(RoleType::Warrior, true);
    BulletController* relaunched = Projectile();
    BulletController* gone = Projectile();
    BulletController* kept = Projectile();
    relaunched->ScheduleTimer(0.1f, 1);
    gone->ScheduleTimer(0.1f, 2);
    kept->ScheduleTimer(0.1f, 3);
    relaunched->InitData(BulletType::Point);
    engine::DestroyImmediate(gone->gameObject());
    Frames(4, 0.05f);
    EXPECT_TRUE(Heard(relaunched).empty());
    EXPECT_EQ(Heard(kept), (std::vector<int32_t>{3}));
}

TEST_F(TimerQueue, ACallThatAsksAgainWaitsForItsOwnTurn) {
    EnterWith(RoleType::Warrior, true);
    BulletController* c = Projectile();
    // A repeating link timer asks again from its own call; with no delay it is still not
    // called twice in one pass.
    c->ScheduleTimer(0, 1);
    Frame(0.05f);
    ASSERT_EQ(Heard(c).size(), 1u);
    c->ScheduleTimer(0, 2);
    c->ScheduleTimer(0, 3);
    Frame(0.05f);
    EXPECT_EQ(Heard(c), (std::vector<int32_t>{1, 2, 3}));
}
