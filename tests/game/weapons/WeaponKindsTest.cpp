// Each weapon kind's aim, motion, size and sound: Point, ForwardPoint and Spiral from the hero's
// centre, the spiral the same at every frame rate, the blast near the centre, the slash in front
// of the hero and upright when facing left, the fireball at the n-th nearest monster.
#include "WeaponWorld.h"

#include "game/framework/AudioMng.h"
#include "game/weapons/FireballTrack.h"
#include "game/weapons/PointTrack.h"
#include "game/weapons/ShellBlastTrack.h"
#include "game/weapons/SpiralTrack.h"
#include "game/weapons/SwordSlashTrack.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/SoftwareRenderer.h"

#include "support/GoldenImage.h"

#include <cmath>

using namespace ostra;
using engine::Vector2;
using engine::Vector3;
using weapons_test::WeaponRow;
using weapons_test::WeaponWorld;

namespace {

// Launches shots of a chosen kind and compares their position, direction, scale, angle and sound
// with values worked out in the test, and at the end draws six kinds together for a picture. Arm()
// must come before Launch(), because a shot takes its aim and start from the hero's facing and
// place at that moment. TrackOf() then reaches the kind's own movement component, whose fields
// show what the shot decided. Placement and aim that are partly random are checked over many
// launches against a range.
class WeaponKinds : public WeaponWorld {
protected:
    /// The hero at `at` facing `facing`, carrying only `kind` (record values from the shipped
    /// table unless `row` is given), no hero-wide bonus.
    void Arm(BulletType kind, Vector3 at = {}, Vector2 facing = {-1, 0}, const WeaponRow* row = nullptr) {
        if (row) UseWeapons({*row});
        EnterWith(RoleType::Warrior, true);
        Carry(kind);
        RoleData& r = Hero();
        // Zeroed once the hero exists and before a launch, so that speed, size and lifetime come
        // from the weapon record alone.
        r.bSpeedRate = r.bScaleRate = r.bDurationRate = r.bDamageRate = r.bCdRate = r.bBuffRate = 0;
        r.bTrackCount = 0;
        Logic()->transform()->SetPosition(at);
        Controller()->forward = facing;
        // A step of no length: the moved hero is taken in while cooldowns and lifetimes stand
        // still.
        Frame(0);
    }
    // Passes a failed launch on as null, so the caller's assertion on the track covers both a
    // missing shot and a shot of the wrong kind.
    template <class Track>
    Track* TrackOf(BulletController* p) {
        return p ? p->GetComponent<Track>() : nullptr;
    }
    static float Len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
};

}  // namespace

TEST_F(WeaponKinds, ShotsStartAtTheHerosCentreWhereverItStands) {
    const BulletType kinds[] = {BulletType::Point,    BulletType::ForwardPoint, BulletType::Spiral,
                                BulletType::Fireball, BulletType::SwordSlash,   BulletType::ShellBlast};
    for (BulletType kind : kinds) {
        SCOPED_TRACE(ToString(kind));
        Arm(kind, {5, -3, 0});
        const Vector3 c = Centre();
        // With the centre at the origin, a shot that wrongly started at the origin would pass the
        // checks below.
        EXPECT_GT(std::abs(c.x), 1.0f) << "the centre is the hero's, not the world origin";
        BulletController* p = Launch(kind);
        ASSERT_TRUE(p);
        const Vector3 at = Pos(p);
        // The slash stands 2 units in front, the blast within 4 units on each axis.
        const float reach = kind == BulletType::SwordSlash   ? 2.0f
                            : kind == BulletType::ShellBlast ? 4.0f
                                                             : 0.0f;
        // For four of the kinds the reach is 0, which leaves only the rounding margin. For the
        // slash this is a loose bound; its exact offset has a test of its own.
        EXPECT_NEAR(at.x, c.x, reach + 1e-4f);
        EXPECT_NEAR(at.y, c.y, reach + 1e-4f);
    }
}

// Four frames of 0.25 s make one second, so the distance moved equals the length of `dir`: 1, also
// with speed 7 in the record. A Point shot may draw the zero direction and stay where it is, which
// is why length 0 is accepted too.
TEST_F(WeaponKinds, PointDriftsOneUnitASecondWhateverItsSpeed) {
    struct Case {
        BulletType kind;
        float speed;
    } cases[] = {{BulletType::Point, 1}, {BulletType::Point, 7}, {BulletType::ForwardPoint, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ToString(c.kind) << " speed " << c.speed);
        const WeaponRow row{.id = static_cast<int>(c.kind), .spawnCd = 100, .speed = c.speed};
        Arm(c.kind, {}, {-1, 0}, &row);
        BulletController* p = Launch(c.kind);
        auto* t = TrackOf<PointTrack>(p);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->isForward, c.kind == BulletType::ForwardPoint);
        const Vector3 start = Pos(p);
        Frames(4, 0.25f);
        const Vector3 end = Pos(p);
        const float moved = std::hypot(end.x - start.x, end.y - start.y);
        EXPECT_NEAR(moved, Len(t->dir), 1e-3f);
        EXPECT_TRUE(Len(t->dir) == 0 || std::abs(Len(t->dir) - 1) < 1e-5f);
    }
}

TEST_F(WeaponKinds, ForwardPointFollowsTheFacingWithALittleScatter) {
    const Vector2 facings[] = {{-1, 0}, {1, 0}, {0, 1}, {0.6f, -0.8f}};
    for (Vector2 f : facings) {
        SCOPED_TRACE(testing::Message() << f.x << "," << f.y);
        Arm(BulletType::ForwardPoint, {}, f);
        for (int i = 0; i < 20; ++i) {
            auto* t = TrackOf<PointTrack>(Launch(BulletType::ForwardPoint));
            ASSERT_TRUE(t);
            EXPECT_NEAR(Len(t->dir), 1, 1e-5f);
            // Within 0.1 per axis of the facing before normalising: well under 0.15 after.
            EXPECT_NEAR(t->dir.x, f.x, 0.15f);
            // The axis across the facing strays furthest: facing (1, 0) scattered by (-0.1, 0.1)
            // is (0.9, 0.1) with length 0.906, which normalises to about (0.994, 0.110).
            EXPECT_NEAR(t->dir.y, f.y, 0.15f);
        }
    }
}

// Dividing a zero vector by its length would give NaN and spoil the shot's position from then on,
// so the zero draw has to come through unchanged. The fixed seed repeats the same draws on each
// run.
TEST_F(WeaponKinds, ARandomDirectionIsAUnitVectorOrZeroNeverNaN) {
    engine::Random::InitState(7);
    int zero = 0;
    for (int i = 0; i < 40000; ++i) {
        const Vector2 d = PointTrack::RandomDir();
        ASSERT_FALSE(std::isnan(d.x) || std::isnan(d.y));
        if (d.x == 0 && d.y == 0) {
            ++zero;
            continue;
        }
        ASSERT_NEAR(Len(d), 1, 1e-5f);
        ASSERT_LE(std::abs(d.x), 1.0f);
    }
    // (90, 90) gives the zero vector, about once in 32,400 draws; it stays zero.
    EXPECT_LE(zero, 5);
}

TEST_F(WeaponKinds, TheSpiralHasTheSameSizeAndPaceAtEveryFrameRate) {
    const WeaponRow row{.id = 3, .spawnCd = 100, .speed = 2};
    auto travel = [&](float fps) {
        Arm(BulletType::Spiral, {}, {-1, 0}, &row);
        BulletController* p = Launch(BulletType::Spiral);
        auto* t = TrackOf<SpiralTrack>(p);
        EXPECT_TRUE(t);
        const Vector3 start = Pos(p);
        const int frames = static_cast<int>(std::lround(2 * fps));
        for (int i = 0; i < frames; ++i) Frame(1.0f / fps);
        EXPECT_NEAR(t->time, 4, 1e-3f) << "time runs at the base speed";
        const Vector3 end = Pos(p);
        return Vector2{end.x - start.x, end.y - start.y};
    };
    const Vector2 at60 = travel(60);
    // At 60 frames a second the step is the per-frame formula itself.
    Vector2 expected{};
    float time = 0;
    // Two seconds at speed 2 bring `time` to 4 and the radius to 5. In the first step time is
    // 0.0333 and r 1.0333, which moves the shot by about (0.00344, 0.00011). Time is advanced
    // before it is used, and swapping the two would shift the sum.
    for (int i = 0; i < 120; ++i) {
        time += (1.0f / 60.0f) * 2;
        const float r = 1 + time;
        expected.x += r * std::cos(time) / 300;
        expected.y += r * std::sin(time) / 300;
    }
    EXPECT_NEAR(at60.x, expected.x, 1e-3f);
    EXPECT_NEAR(at60.y, expected.y, 1e-3f);
    // The same 2 s are 60 steps at 30 frames a second and 288 at 144. Sums over different steps do
    // not land on quite the same point, hence the wider margin of 0.02.
    for (float fps : {30.0f, 120.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        const Vector2 d = travel(fps);
        EXPECT_NEAR(d.x, at60.x, 0.02f);
        EXPECT_NEAR(d.y, at60.y, 0.02f);
    }
    // Stopping winds it back.
    Arm(BulletType::Spiral, {}, {-1, 0}, &row);
    auto* t = TrackOf<SpiralTrack>(Launch(BulletType::Spiral));
    // One second at speed 2 brings time to about 2, so the zeros below are the work of StopMove
    // and not left from the launch.
    Frames(10, 0.1f);
    t->StopMove();
    EXPECT_EQ(t->time, 0);
    EXPECT_EQ(t->r, 0);
    EXPECT_FALSE(t->canMove);
}

// The place is random within a square, so 30 launches are tried, each axis checked by itself; a
// corner lies about 5.7 units from the centre.
TEST_F(WeaponKinds, ShellBlastAppearsNearTheCentreAndStays) {
    Arm(BulletType::ShellBlast, {2, 2, 0});
    const float s = BulletHelper::GetBullet(BulletType::ShellBlast)->FScale();
    const Vector3 c = Centre();
    for (int i = 0; i < 30; ++i) {
        BulletController* p = Launch(BulletType::ShellBlast);
        auto* t = TrackOf<ShellBlastTrack>(p);
        ASSERT_TRUE(t);
        const Vector3 at = Pos(p);
        EXPECT_LE(std::abs(at.x - c.x), 4 + 1e-4f);
        EXPECT_LE(std::abs(at.y - c.y), 4 + 1e-4f);
        const Vector3 scale = p->transform()->localScale();
        EXPECT_FLOAT_EQ(scale.x, s);
        EXPECT_FLOAT_EQ(scale.y, s);
        EXPECT_FLOAT_EQ(scale.z, 0);
        EXPECT_EQ(t->forward.x, -1);
    }
    BulletController* p = Launch(BulletType::ShellBlast);
    const Vector3 before = Pos(p);
    // Compared exactly afterwards, since a blast that stays put adds nothing to its position, not
    // even a rounding error.
    Frames(3, 0.1f);
    EXPECT_EQ(Pos(p).x, before.x);
    EXPECT_EQ(Pos(p).y, before.y);
}

// Facing left turns the picture by 180 degrees, which would leave it upside down; the negative y
// scale mirrors it upright again. The other three facings keep a positive scale.
TEST_F(WeaponKinds, TheSlashStandsInFrontOfTheHeroUprightEitherWay) {
    struct Case {
        Vector2 facing;
        float angle, ySign;
    } cases[] = {{{-1, 0}, 180, -1}, {{1, 0}, 0, 1}, {{0, 1}, 90, 1}, {{0, -1}, 270, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facing.x << "," << c.facing.y);
        Arm(BulletType::SwordSlash, {1, 1, 0}, c.facing);
        const float s = BulletHelper::GetBullet(BulletType::SwordSlash)->FScale();
        const Vector3 centre = Centre();
        BulletController* p = Launch(BulletType::SwordSlash);
        ASSERT_TRUE(TrackOf<SwordSlashTrack>(p));
        EXPECT_NEAR(Pos(p).x, centre.x + 2 * c.facing.x, 1e-4f);
        EXPECT_NEAR(Pos(p).y, centre.y + 2 * c.facing.y, 1e-4f);
        float z = p->transform()->localEulerAngles().z;
        if (z < 0) z += 360;
        // Brings angles just under a full turn next to 0: 359.98 becomes 360.48, then 0.48, then
        // -0.02, which is near the 0 expected when facing right.
        EXPECT_NEAR(std::fmod(z + 0.5f, 360.0f) - 0.5f, c.angle, 0.05f);
        const Vector3 scale = p->transform()->localScale();
        EXPECT_FLOAT_EQ(scale.x, s);
        EXPECT_FLOAT_EQ(scale.y, c.ySign * s);
        EXPECT_FLOAT_EQ(scale.z, s);
    }
}

TEST_F(WeaponKinds, TheFireballFliesAtTheNthNearestMonsterOrTheLastThereIs) {
    struct Case {
        int monsters;  // at 2, 4, 6 ... units on a line up from the hero
        int spawnIndex;
        Vector2 dir;  // expected direction
    } cases[] = {
        {3, 1, {0, 1}},   // the nearest
        {3, 3, {0, 1}},   // the third
        {3, 5, {0, 1}},   // fewer than asked: the farthest there is
        {0, 1, {-1, 0}},  // none: along the facing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.monsters << " monsters, index " << c.spawnIndex);
        Arm(BulletType::Fireball, {0, 0, 0}, {-1, 0});
        std::vector<MonsterBase*> line;
        for (int i = 0; i < c.monsters; ++i)
            line.push_back(Monster({0.5f * static_cast<float>(i), 2.0f * static_cast<float>(i + 1), 0}));
        Frame(0);  // the monsters' index is rebuilt in their step
        BulletController* p = Launch(BulletType::Fireball, c.spawnIndex);
        auto* t = TrackOf<FireballTrack>(p);
        ASSERT_TRUE(t);
        // The table's direction holds only without monsters. With them it is worked out from the
        // chosen monster, as the line leans 0.5 units right at each step. Index 5 with three
        // monsters gives min(5, 3) - 1 = 2, the one placed at (1, 6).
        Vector2 expected = c.dir;
        if (c.monsters > 0) {
            const int k = std::min(c.spawnIndex, c.monsters) - 1;
            const Vector3 m = line[static_cast<size_t>(k)]->transform()->position();
            const Vector3 h = BulletHelper::RolePosition();
            expected = Vector2{m.x - h.x, m.y - h.y}.normalized();
        }
        EXPECT_NEAR(t->dir.x, expected.x, 1e-4f);
        EXPECT_NEAR(t->dir.y, expected.y, 1e-4f);
        // Leaves no targets behind for the next case; the last one needs an empty field.
        for (MonsterBase* m : line) manager->KillMonster(m->gameObject());
    }
}

// SetDir replaces the aim taken at launch, so the path is known: 0.5 s at speed 4 is 2 units, or
// (1.2, 1.6). The angle stays 0 although the flight slopes upwards, because it goes by the hero's
// facing right.
TEST_F(WeaponKinds, TheFireballFliesStraightAtItsSpeedTurnedToTheFacing) {
    const WeaponRow row{.id = 5, .spawnCd = 100, .speed = 4};
    Arm(BulletType::Fireball, {}, {1, 0}, &row);
    BulletController* p = Launch(BulletType::Fireball);
    auto* t = TrackOf<FireballTrack>(p);
    ASSERT_TRUE(t);
    t->SetDir({0.6f, 0.8f});
    EXPECT_FLOAT_EQ(t->moveSpeed, 4);
    const Vector3 start = Pos(p);
    Frames(4, 0.125f);
    EXPECT_NEAR(Pos(p).x - start.x, 0.6f * 2, 1e-3f);
    EXPECT_NEAR(Pos(p).y - start.y, 0.8f * 2, 1e-3f);
    EXPECT_NEAR(p->transform()->localEulerAngles().z, 0, 1e-3f);
}

TEST_F(WeaponKinds, EachPreparedShotPlaysItsKindsSound) {
    struct Case {
        BulletType kind;
        const char* sound;
    } cases[] = {{BulletType::Point, "ShellBlast"},  {BulletType::ForwardPoint, "ShellBlast"},
                 {BulletType::Spiral, "ShellBlast"}, {BulletType::ShellBlast, "ShellBlast"},
                 {BulletType::SwordSlash, "Sword"},  {BulletType::Fireball, "MagicBall"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        Arm(c.kind);
        // The exclusive time runs on the wall clock: forget the case before's plays.
        AudioMng::Instance()->soundName2NextPlayTime.clear();
        engine::NullAudioBackend* audio = engine::AudioService::Current().nullBackend();
        ASSERT_TRUE(audio);
        audio->Clear();
        Launch(c.kind);
        Frame(0.05f);
        // Other clips may play in the same frame, so it is enough that one of them has the kind's
        // sound in its name.
        bool heard = false;
        for (const std::string& clip : audio->played())
            heard = heard || clip.find(c.sound) != std::string::npos;
        EXPECT_TRUE(heard);
    }
}

TEST_F(WeaponKinds, EachKindIsRecognisableAtAGlance) {
    auto& render = engine::RenderService::Current();
    // 448 pixels at 64 a unit show 7 units of height, and 480 show 7.5 of width. Shots must stay
    // within 3.75 units of the middle across and 3.5 up or down.
    render.Attach(engine::SoftwareRenderer::Create(480, 448));
    EnterWith(RoleType::Warrior, true);
    const struct {
        BulletType kind;
        Vector3 at;
    } shots[] = {{BulletType::Point, {-2.5f, 1.8f, 0}},      {BulletType::ForwardPoint, {0, 1.8f, 0}},
                 {BulletType::Spiral, {2.5f, 1.8f, 0}},      {BulletType::ShellBlast, {-2.4f, -1.5f, 0}},
                 {BulletType::SwordSlash, {0.2f, -1.4f, 0}}, {BulletType::Fireball, {2.6f, -1.5f, 0}}};
    Logic()->transform()->SetPosition({0, -30, 0});  // the hero out of the picture, facing left
    for (const auto& s : shots) Carry(s.kind);
    Frame(0);
    std::vector<std::pair<BulletController*, Vector3>> placed;
    for (const auto& s : shots) placed.emplace_back(Launch(s.kind), s.at);
    engine::GameObject* view = engine::GameObject::Create("Camera");
    view->SetTag("MainCamera");
    view->transform()->SetPosition({0, 0, -10});
    view->AddComponent<engine::Camera>()->orthographicSize = 3.5f;  // 64 px per unit
    if (engine::Camera* own = Controller()->roleCamera.Get()) own->SetEnabled(false);
    for (int i = 0; i < 6; ++i) {
        // Put back before each frame, or the moving kinds would drift from their places while
        // their animations run on for 0.1 s.
        for (auto& [p, at] : placed) {
            ASSERT_TRUE(p);
            p->transform()->SetPosition(at);
        }
        Frame(1.0f / 60);
    }
    auto* sw = static_cast<engine::SoftwareRenderer*>(render.renderer());
    EXPECT_TRUE(ostra_test::MatchesGolden(*sw, "weapons_kinds", {.tolerance = 8, .maxDifferentPixels = 60}));
}
