// The hero on the battlefield: joystick, keyboard and gamepad control, facing, the camera, the
// upkeep's weapon steps and regeneration, and loading and removing the hero object.
#include "HeroWorld.h"

#include "game/core/IMonsterManager.h"
#include "game/framework/OrvEventManager.h"
#include "game/framework/OrvEventName.h"
#include "game/framework/OrvResManager.h"
#include "game/hero/IMonsterFinder.h"
#include "game/hero/JoyStick.h"
#include "game/hero/OstraOnJoyStickDragParams.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;
using hero_test::HeroRow;
using hero_test::HeroWorld;
using ostra::BulletType;
using ostra::RoleType;

namespace {

class RoleControlTest : public HeroWorld {
protected:
    // The base set-up has to come first and the records before Enter, because the hero is loaded
    // from them. The joystick is built by hand afterwards, as the tests call its methods directly
    // instead of sending pointer events.
    void SetUp() override {
        HeroWorld::SetUp();
        UseHeroes({{.id = 1, .baseHp = 100, .baseSpeed = 100, .bulletType = 4}});
        UseStars({});
        Enter(RoleType::Warrior);
        ASSERT_TRUE(Controller() && Logic());
        joystick = engine::GameObject::Create("JoyStick")->AddComponent<ostra::JoyStick>();
        knob = engine::GameObject::Create("Knob")->transform();
        knob->SetParent(joystick->transform(), false);
        // The resting place is away from zero on purpose: a knob that went back to the origin
        // instead of its own rest would be noticed.
        knob->SetLocalPosition({5, 6, 0});
        joystick->coreRectTrans = knob;
        joystick->Awake();  // take the knob's resting place
        // The raw pointer is taken before the move, since ownership goes to the input service. It
        // is valid only while the service holds the source.
        auto script = std::make_unique<engine::ScriptedInput>();
        input = script.get();
        engine::Input::Service().AddSource(std::move(script));
    }
    engine::Transform* HeroTransform() { return Controller()->transform(); }
    Vector3 HeroPos() { return HeroTransform()->position(); }
    /// Frames of `dt` for `seconds` of scaled time.
    void Walk(float seconds, float dt = 0.1f) { Frames(static_cast<int>(std::lround(seconds / dt)), dt); }
    // Leaves the drag running. A test that wants the hero to stop has to call EndDrag itself.
    void Drag(Vector2 from, Vector2 to) {
        joystick->BeginDragAt(from);
        joystick->DragTo(to);
    }
    bool MoveFlag() { return Controller()->animator->GetBool("move"); }

    ostra::JoyStick* joystick = nullptr;
    engine::Transform* knob = nullptr;
    engine::ScriptedInput* input = nullptr;
};

// ---- joystick ---------------------------------------------------------------------------------

TEST_F(RoleControlTest, JoystickSpeedDoesNotDependOnTheDragLength) {
    // The knob follows the drag up to 50 from its rest, while the walk takes only the direction.
    // For {-300, 400} the length is 500, so the knob shrinks to {-30, 40}; the direction is {-0.6,
    // 0.8}, and at 2 units a second that gives {-1.2, 1.6}. {30, 40} is exactly 50 long and stays
    // as it is.
    struct Case {
        Vector2 drag;  // from the drag's start
        Vector2 knob;  // expected knob offset
        Vector2 unitsPerSecond;
    } cases[] = {
        {{200, 0}, {50, 0}, {2, 0}},  // base speed 100: 2 units a second
        {{10, 0}, {10, 0}, {2, 0}},   // a short drag walks as fast
        {{0, -80}, {0, -50}, {0, -2}},
        {{30, 40}, {30, 40}, {1.2f, 1.6f}},
        {{-300, 400}, {-30, 40}, {-1.2f, 1.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
        // A start far from zero shows that the drag is measured from where it began, not from the
        // screen's corner.
        const Vector2 start{300, 400};
        Drag(start, start + c.drag);
        EXPECT_NEAR(knob->localPosition().x, 5 + c.knob.x, 1e-3f);
        EXPECT_NEAR(knob->localPosition().y, 6 + c.knob.y, 1e-3f);
        EXPECT_TRUE(joystick->dragging);
        // Taken anew for each row, as the hero goes on from where the last row left him.
        const Vector3 before = HeroPos();
        Walk(1.0f);
        EXPECT_NEAR(HeroPos().x - before.x, c.unitsPerSecond.x, 1e-3f);
        EXPECT_NEAR(HeroPos().y - before.y, c.unitsPerSecond.y, 1e-3f);
        EXPECT_FLOAT_EQ(HeroPos().z, before.z);
        EXPECT_TRUE(MoveFlag());
        joystick->EndDrag();
        EXPECT_FALSE(joystick->dragging);
        EXPECT_NEAR(knob->localPosition().x, 5, 1e-6f) << "the knob goes back to rest";
    }
}

// The rate is changed after the hero was loaded, so a speed worked out once at loading would fail
// here.
TEST_F(RoleControlTest, SpeedRateScalesTheWalk) {
    Hero().speedRate = 0.5f;
    // One pixel is enough for full speed, because only the direction counts.
    Drag({0, 0}, {1, 0});
    const float x = HeroPos().x;
    Walk(2.0f);
    EXPECT_NEAR(HeroPos().x - x, 6.0f, 1e-3f);  // 100 * 1.5 * 0.02 * 2 s
}

TEST_F(RoleControlTest, AfterALeftwardDragTheHeroStandsFacingLeft) {
    Drag({400, 400}, {300, 400});
    Walk(0.5f);
    EXPECT_LT(HeroPos().x, 0);
    joystick->EndDrag();
    // Read after the drag's end and before more frames run, so a hero who slid on would differ
    // from it.
    const Vector3 stop = HeroPos();
    Walk(0.5f);
    EXPECT_EQ(HeroPos(), stop) << "the hero stands";
    // The move direction is cleared by the end of the drag but the facing is kept: the picture
    // stays mirrored and the angle stays at 180.
    EXPECT_FLOAT_EQ(HeroTransform()->localScale().x, -1);
    EXPECT_FALSE(MoveFlag());
    EXPECT_EQ(Controller()->moveDir, Vector2{});
    EXPECT_FLOAT_EQ(Controller()->GetForwardAngle(), 180);
}

// The rows form one sequence, and their order matters. The two {0, 0} rows expect whatever facing
// the row before them left behind: first right, later left.
TEST_F(RoleControlTest, FacingChangesOnlyWithADirection) {
    struct Case {
        Vector2 drag;
        // The angle is not in the usual -180 to 180 range: down left is 225, not -135, while
        // straight down is -90. Code that compares angles has to allow for this.
        float scaleX, angle;
    } cases[] = {
        {{10, 0}, 1, 0},        // right
        {{0, 0}, 1, 0},         // back on the start point: no direction, the facing stays
        {{-10, 0}, -1, 180},    // left
        {{0, 0}, -1, 180},      // and back again
        {{0, -10}, -1, -90},    // straight down counts as "not right": mirrored
        {{0, 10}, -1, 90},      // straight up
        {{10, 10}, 1, 45},      // up right
        {{-10, -10}, -1, 225},  // down left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
        // Adding the drag to the stored start makes the offset exact without a call to
        // BeginDragAt. In the {0, 0} rows the pointer is then exactly on the start.
        joystick->DragTo(joystick->beginDragPosition + c.drag);
        Frame();
        const float angle = Controller()->GetForwardAngle();
        // A zero drag has no length to divide by, and a vertical one has no x. Either could turn
        // into NaN if it were handled like the other drags.
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_FLOAT_EQ(HeroTransform()->localScale().x, c.scaleX);
        EXPECT_NEAR(Controller()->forward.sqrMagnitude(), 1, 1e-5f) << "a unit facing";
    }
}

// A pause blocks new directions but not the stop. If the end of a drag were dropped as well, the
// hero would walk off by himself after the pause with nobody touching the joystick.
TEST_F(RoleControlTest, DragsAreIgnoredWhilePausedButTheEndStillStops) {
    Drag({0, 0}, {0, 10});
    game->PauseGame();
    const Vector2 facing = Controller()->forward;
    joystick->DragTo({-10, 0});
    // Still the upward direction from before the pause; the leftward drag changed neither it nor
    // the facing.
    EXPECT_EQ(Controller()->moveDir, (Vector2{0, 1}));
    EXPECT_EQ(Controller()->forward, facing);
    const Vector3 p = HeroPos();
    Walk(1.0f);
    EXPECT_EQ(HeroPos(), p) << "no time passes while paused";
    joystick->EndDrag();
    EXPECT_EQ(Controller()->moveDir, Vector2{});
    game->ResumeGame();
    // Time runs again here, so this walk would show a direction that had survived the pause.
    Walk(1.0f);
    EXPECT_EQ(HeroPos(), p);
}

// The drag event can carry a payload of the base type or none at all. The listener has to check
// what it got before reading a direction from it, and the hero then stays still.
TEST_F(RoleControlTest, ForeignDragPayloadsAreIgnored) {
    ostra::BaseEventParams foreign;
    ostra::OrvEventManager::Instance()->SendEventMessage(ostra::OrvEventName::OstraOnJoyStickDrag, &foreign);
    ostra::OrvEventManager::Instance()->SendEventMessage(ostra::OrvEventName::OstraOnJoyStickDrag, nullptr);
    EXPECT_EQ(Controller()->moveDir, Vector2{});
}

// ---- keyboard and gamepad -------------------------------------------------------------------

TEST_F(RoleControlTest, KeysAndTheStickWalkAtTheJoysticksSpeed) {
    // Keys and stick are turned into a direction of length one before the speed is applied. W with
    // D is {1, 1}, scaled to about {0.71, 0.71}, which at 2 units a second gives the square root
    // of 2 on each axis. Two keys for the same direction, S and the down arrow, therefore do not
    // add up. In the last row the stick's push to the right is dropped entirely, not mixed with
    // the key.
    struct Case {
        std::vector<KeyCode> keys;
        Vector2 stick;
        Vector2 unitsPerSecond;
    } cases[] = {
        {{KeyCode::D}, {}, {2, 0}},
        {{KeyCode::LeftArrow}, {}, {-2, 0}},
        {{KeyCode::W, KeyCode::D}, {}, {std::sqrt(2.0f), std::sqrt(2.0f)}},  // diagonal: no faster
        {{KeyCode::S, KeyCode::DownArrow}, {}, {0, -2}},
        {{KeyCode::A, KeyCode::D}, {}, {0, 0}},  // they cancel
        {{}, {0.3f, 0}, {2, 0}},                 // any deflection past the dead zone
        {{}, {1, 0}, {2, 0}},
        {{}, {0, 1}, {0, -2}},                 // the stick's y grows downwards
        {{}, {0.1f, 0.1f}, {0, 0}},            // inside the dead zone
        {{KeyCode::UpArrow}, {1, 0}, {0, 2}},  // one source at a time: the keys
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, stick " << c.stick.x << "," << c.stick.y);
        // The lambda captures the row by reference. That holds because the next frame, in the same
        // pass of the loop, uses it up.
        input->Next([&](engine::InputFeed& f) {
            for (KeyCode k : c.keys) f.KeyDown(k);
            f.GamepadAxisValue(engine::GamepadAxis::LeftX, c.stick.x);
            f.GamepadAxisValue(engine::GamepadAxis::LeftY, c.stick.y);
        });
        // One frame for the input to be picked up. The start position is read after it, so this
        // frame's movement is not counted in the second that follows.
        Frame(0.1f);
        const Vector3 before = HeroPos();
        Walk(1.0f);
        EXPECT_NEAR(HeroPos().x - before.x, c.unitsPerSecond.x, 1e-3f);
        EXPECT_NEAR(HeroPos().y - before.y, c.unitsPerSecond.y, 1e-3f);
        // Keys and axes are put back before the next row, which would otherwise start with them
        // still held.
        input->Next([&](engine::InputFeed& f) {
            for (KeyCode k : c.keys) f.KeyUp(k);
            f.GamepadAxisValue(engine::GamepadAxis::LeftX, 0);
            f.GamepadAxisValue(engine::GamepadAxis::LeftY, 0);
        });
        Frame(0.1f);
        const Vector3 stop = HeroPos();
        Walk(0.5f);
        EXPECT_EQ(HeroPos(), stop) << "letting go stops the hero";
    }
}

// While a drag runs, the held key is overruled but not forgotten: it steers again afterwards
// without a new press.
TEST_F(RoleControlTest, ADragTakesOverFromTheKeysUntilItEnds) {
    input->Press(KeyCode::D);
    Frame(0.1f);
    Drag({0, 0}, {0, 20});
    Vector3 p = HeroPos();
    Walk(1.0f);
    EXPECT_NEAR(HeroPos().x - p.x, 0, 1e-4f) << "the held key is not heard while the drag runs";
    EXPECT_NEAR(HeroPos().y - p.y, 2, 1e-3f);
    joystick->EndDrag();
    // Gives the held key a frame to take over again before the position is read.
    Frame(0.1f);
    p = HeroPos();
    Walk(1.0f);
    EXPECT_NEAR(HeroPos().x - p.x, 2, 1e-3f) << "the key is back once the drag ended";
    // The upward drag had mirrored the hero, as straight up counts as not right. A scale of 1
    // shows that the key turned him round as well as moved him.
    EXPECT_FLOAT_EQ(HeroTransform()->localScale().x, 1);
}

TEST_F(RoleControlTest, KeysDoNotSteerWhilePausedAndLettingGoStillStops) {
    game->PauseGame();
    input->Press(KeyCode::D);
    Frame(0.1f);
    EXPECT_EQ(Controller()->moveDir, Vector2{});
    // The hero starts out facing left, so a value of -1 means the key pressed during the pause did
    // not turn him.
    EXPECT_FLOAT_EQ(Controller()->forward.x, -1);
    game->ResumeGame();
    Frame(0.1f);
    // The key was never let go, and the first frame after the pause acts on it without another
    // press.
    EXPECT_EQ(Controller()->moveDir, (Vector2{1, 0}));
    game->PauseGame();
    input->Release(KeyCode::D);
    Frame(0.1f);
    // Letting go is heard even during the pause; otherwise the hero would set off when the battle
    // resumes.
    EXPECT_EQ(Controller()->moveDir, Vector2{});
}

// ---- camera -----------------------------------------------------------------------------------

TEST_F(RoleControlTest, TheChildCameraFollowsTheHero) {
    // The controller, the game manager and the engine's main camera must all name this one camera,
    // or the parts that use it would disagree about the view.
    engine::GameObject* camera = roles->RoleCameraObject();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->transform()->parent(), HeroTransform());
    EXPECT_EQ(Controller()->roleCamera.Get(), camera->GetComponent<engine::Camera>());
    EXPECT_EQ(game->GetPlayerCamera(), camera->GetComponent<engine::Camera>());
    EXPECT_EQ(engine::Camera::main(), camera->GetComponent<engine::Camera>())
        << "the world is seen through it";
    // Left, right and left again, so the facing flips both ways while the camera is attached.
    for (float dx : {-10.0f, 10.0f, -10.0f}) {
        joystick->DragTo(joystick->beginDragPosition + Vector2{dx, 0});
        Walk(0.5f);
        const Vector3 offset = camera->transform()->position() - HeroPos();
        EXPECT_NEAR(offset.x, 0, 1e-4f) << "facing " << dx;
        EXPECT_NEAR(offset.z, -10, 1e-4f);
        // The camera is a child of the hero, whose x scale is -1 when he faces left. Its own scale
        // has to make up for that: -1 times -1 is 1.
        EXPECT_NEAR(camera->transform()->lossyScale().x, 1, 1e-6f) << "the view is not mirrored";
    }
}

// ---- upkeep -----------------------------------------------------------------------------------

TEST_F(RoleControlTest, SpawnersAreSteppedInOrderAndNotWhilePaused) {
    weapons.emptyHolders = {6};
    Logic()->AddBullet(BulletType::Fireball);
    Logic()->AddBullet(BulletType::FrostRay);  // a holder without a spawner: skipped
    Logic()->AddBullet(BulletType::Point);
    Logic()->AddBullet(BulletType::Fireball);  // already firing: nothing changes
    // The starting weapon plus three added kinds; the second Fireball makes no fifth entry.
    EXPECT_EQ(Logic()->bulletsInfo.size(), 4u);
    EXPECT_EQ(Hero().GetUnlockBulletNum(), 4);
    weapons.tickOrder.clear();
    Frames(2);
    // Two frames of three steps each, in the order the weapons were taken up, starting weapon
    // first.
    EXPECT_EQ(weapons.tickOrder, (std::vector<int>{4, 5, 1, 4, 5, 1}));
    calls.clear();
    game->PauseGame();
    Frames(3);
    EXPECT_EQ(weapons.tickOrder.size(), 6u) << "no steps while paused";
    game->ResumeGame();
    // Pause and resume reach each spawner once, in the same order as the steps.
    EXPECT_EQ(calls, (std::vector<std::string>{"Pause 4", "Pause 5", "Pause 1", "Resume 4", "Resume 5",
                                               "Resume 1"}));
    Frame();
    // The six steps from before the pause and three from this frame: steps missed during the pause
    // are not made up.
    EXPECT_EQ(weapons.tickOrder.size(), 9u);
    EXPECT_TRUE(Logic()->GetBulletInfo(BulletType::FrostRay));
    EXPECT_FALSE(Logic()->GetBulletInfo(BulletType::Arrow));
}

TEST_F(RoleControlTest, AddBulletOfAKindThatCannotBeCarriedAddsNothing) {
    weapons.noSpawner = {9};
    engine::LogCapture log;
    Logic()->AddBullet(BulletType::Arrow);
    Logic()->AddBullet(BulletType::MonsterPoint);
    EXPECT_EQ(Logic()->bulletsInfo.size(), 1u);
    EXPECT_EQ(Hero().GetUnlockBulletNum(), 1);
}

// The weapons go straight into the hero's data here, not through AddBullet. The reload then builds
// the upkeep's list from that data, keeps the order of unlocking and lists the starting weapon
// once.
TEST_F(RoleControlTest, TheUpkeepRebuildsFromTheCarriedWeaponsInTheirOrder) {
    Hero().UnlockBullet(BulletType::Spiral);
    Hero().UnlockBullet(BulletType::Point);
    Logic()->ReloadRoleLogic();
    ASSERT_EQ(Logic()->bulletsInfo.size(), 3u);
    EXPECT_EQ(Logic()->bulletsInfo[0].first, BulletType::SwordSlash);
    EXPECT_EQ(Logic()->bulletsInfo[1].first, BulletType::Spiral);
    EXPECT_EQ(Logic()->bulletsInfo[2].first, BulletType::Point);
}

TEST_F(RoleControlTest, RegenerationTicks) {
    // A tick needs more than one second on the timer and takes exactly one second off. With frames
    // of 0.25 s the timer stands at 1 after four frames, ticks at 1.25 on the fifth and keeps
    // 0.25; the next tick is on the ninth, so twelve frames give two ticks and leave 1. Each tick
    // heals the rate cut to a whole number: 2.5 heals 2, and 0.9 heals nothing. A frame ticks at
    // most once, and for a dead hero the timer runs on without healing.
    struct Case {
        const char* what;
        float recoverRate;
        int hp;
        float hpRate;
        std::vector<float> frames;
        int hpAfter;
        float carried;
    } cases[] = {
        {"0.9 a second never heals", 0.9f, 50, 0, std::vector<float>(40, 0.25f), 50, 1},
        {"2.5 a second heals 2 each second", 2.5f, 50, 0, std::vector<float>(12, 0.25f), 54, 1},
        {"capped at the effective maximum", 2.5f, 119, 0.2f, std::vector<float>(12, 0.25f), 120, 1},
        {"exactly one second is not yet a tick", 5, 50, 0, {0.5f, 0.5f}, 50, 1},
        {"a 2.5 s frame ticks once and keeps 1.5", 5, 50, 0, {2.5f}, 55, 1.5f},
        {"the next frame ticks again", 5, 50, 0, {2.5f, 0.01f}, 60, 0.51f},
        {"a dead hero does not heal", 5, 0, 0, {1.5f, 1.5f}, 0, 1},
    };
    // Long frames as a stalled device gives them: the frame time is not capped below 3 s here.
    engine::Time::SetMaximumDeltaTime(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hero().recoverRate = c.recoverRate;
        Hero().hpRate = c.hpRate;
        Hero().hp = c.hp;
        // The timer keeps its remainder between ticks, so without this reset a row would start
        // with the time left over by the one before.
        Logic()->lastRecoverTime = 0;
        for (float dt : c.frames) Frame(dt);
        EXPECT_EQ(Hero().hp, c.hpAfter);
        EXPECT_NEAR(Logic()->lastRecoverTime, c.carried, 1e-4f);
    }
    Hero().hp = 50;
    Hero().recoverRate = 5;
    game->PauseGame();
    // The last row left a full second on the timer, so even one counted frame would heal here.
    Frames(5, 1.0f);
    EXPECT_EQ(Hero().hp, 50) << "no regeneration while paused";
}

// ---- loading and removing -------------------------------------------------------------------

TEST_F(RoleControlTest, LoadingAHeroReplacesTheOldOneUnderTheWorldRoot) {
    UseHeroes({{.id = 1, .bulletType = 4}, {.id = 2, .bulletType = 5}});
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::GameObject> first = roles->RoleObject();
    EXPECT_EQ(first->name(), "Role_Warrior(Clone)");
    EXPECT_EQ(first->transform()->parent(), game->GetWorldRoot()->transform());
    EXPECT_EQ(first->tag(), "Player");
    engine::LogCapture log;
    engine::GameObject* second = roles->LoadRole(RoleType::Mage);
    ASSERT_TRUE(second);
    EXPECT_TRUE(log.Contains("开始加载角色 Prefab/Role/Role_Mage"));
    EXPECT_EQ(roles->RoleObject(), second);
    // The manager's references already point at the new hero before a frame has run, while the old
    // object is checked only after one.
    EXPECT_EQ(Controller()->gameObject(), second);
    EXPECT_EQ(Logic()->gameObject(), second);
    Frame();
    EXPECT_FALSE(first) << "the old hero is gone";
    // The new hero's record names weapon 5, so the upkeep was rebuilt for him and not kept from
    // the Warrior.
    EXPECT_TRUE(Logic()->GetBulletInfo(BulletType::Fireball));
    roles->DestroyRole();
    // The references are empty right after the call. The object itself is looked up by name only
    // after another frame.
    EXPECT_FALSE(roles->RoleObject());
    EXPECT_FALSE(roles->roleController);
    Frame();
    EXPECT_EQ(engine::GameObject::Find("Role_Mage(Clone)"), nullptr);
}

TEST(RoleTemplates, EveryKindHasATemplateAndAShowcasePicture) {
    // This test does without the battle fixture and needs an engine of its own before the resource
    // manager can load.
    engine::Engine eng;
    for (int k = 1; k <= 10; ++k) {
        const auto kind = static_cast<RoleType>(k);
        SCOPED_TRACE(ostra::RoleHelper::GetRoleTypeName(kind));
        engine::GameObject* t =
            ostra::OrvResManager::Instance()->LoadTemplate(ostra::RoleManager::RolePath(kind));
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->GetComponent<ostra::RoleController>());
        EXPECT_TRUE(t->GetComponent<ostra::RoleLogic>());
        EXPECT_EQ(t->tag(), "Player");
        EXPECT_TRUE(t->GetComponent<ostra::RoleController>()->centerTrans);
        // Checked with ASSERT because the next line takes child 0, which has to exist.
        ASSERT_GT(t->transform()->childCount(), 0);
        auto* animator = t->transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
        ASSERT_TRUE(animator) << "the animation is on the first child";
        EXPECT_TRUE(animator->HasState("Idle"));
        EXPECT_TRUE(animator->HasState("Walk"));
        EXPECT_TRUE(
            ostra::OrvResManager::Instance()->LoadSprite(ostra::RoleHelper::GetRoleShowSpritePath(kind)));
    }
    EXPECT_EQ(ostra::RoleHelper::GetRoleShowSpritePath(RoleType::Mage), "Role_ShowA/Mage");
    EXPECT_EQ(ostra::RoleManager::RolePath(RoleType::Warrior), "Prefab/Role/Role_Warrior");
}

}  // namespace

// ---- nearest monsters -----------------------------------------------------------------------

namespace {

// The monster query: answers its monsters by distance from the position asked about.
class StandInMonsters : public ostra::IMonsterManager, public ostra::IMonsterFinder {
    OSTRA_COMPONENT(StandInMonsters, ostra::IMonsterManager)
public:
    // These overrides are empty because the interface demands them; the test uses only the query.
    void InitMonsterInfos() override {}
    void InitMonsterPools() override {}
    void CreateBoss(int) override {}
    void ClearMonsterInfo() override {}
    void FindNearestMosnter(Vector3 position, int FindCount, std::vector<engine::GameObject*>& out) override {
        // Kept so that the test can check which position was passed in, not just the order that
        // came back.
        asked = position;
        out.clear();
        // A copy is sorted, so the test's own list keeps the order in which monsters were added.
        std::vector<engine::GameObject*> all = monsters;
        // Squared distances sort the same way as real ones and save the square root.
        std::sort(all.begin(), all.end(), [&](engine::GameObject* a, engine::GameObject* b) {
            return (a->transform()->position() - position).sqrMagnitude() <
                   (b->transform()->position() - position).sqrMagnitude();
        });
        // Both limits are needed: asking for 5 of 3 monsters gives the 3, and asking for 0 gives
        // none.
        for (int i = 0; i < FindCount && i < static_cast<int>(all.size()); ++i) out.push_back(all[i]);
    }
    std::vector<engine::GameObject*> monsters;
    Vector3 asked{};
};

TEST_F(RoleControlTest, NearestMonstersAreAskedAboutTheHerosPlace) {
    EXPECT_TRUE(ostra::RoleHelper::GetNearestMonsters(3).empty()) << "no monster query in the scene";
    auto* finder = engine::GameObject::Create("Monsters")->AddComponent<StandInMonsters>();
    game->monsterManager = finder;
    HeroTransform()->SetPosition({1, 1, 0});
    // Added out of order. From the hero at x 1 they are 4, 1 and 8 away, so the answer has to come
    // back as 2, 5, 9.
    for (float x : {5.0f, 2.0f, 9.0f}) {
        engine::GameObject* m = engine::GameObject::Create("Monster");
        m->transform()->SetPosition({x, 1, 0});
        finder->monsters.push_back(m);
    }
    struct Case {
        int count;
        std::vector<float> xs;
    } cases[] = {{1, {2}}, {2, {2, 5}}, {5, {2, 5, 9}}, {0, {}}};
    for (const auto& c : cases) {
        std::vector<float> xs;
        for (engine::GameObject* m : ostra::RoleHelper::GetNearestMonsters(c.count))
            xs.push_back(m->transform()->position().x);
        EXPECT_EQ(xs, c.xs) << c.count;
    }
    // Measured from the origin the monsters would sort the same way, so only this check shows that
    // the hero's place was used.
    EXPECT_EQ(finder->asked, (Vector3{1, 1, 0}));
    finder->monsters.clear();
    EXPECT_TRUE(ostra::RoleHelper::GetNearestMonsters(3).empty());
}

}  // namespace
