/*
 * Checks how screen pixels map to world points and which camera counts as the main one. The tests
 * build cameras through MakeCamera and work against the static Screen size, which TearDown resets
 * so that a size set by one test does not reach the next. The expected numbers follow from a view
 * 20 units tall: pixels per unit is the screen height over 20, and the camera's position falls on
 * the middle of the screen.
 */
#include "support/EngineFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screen.h"

using namespace engine;
using ostra_test::EngineFixture;

namespace {

class CameraTest : public EngineFixture {
protected:
    void TearDown() override { Screen::Reset(); }
    Camera* MakeCamera(const char* name = "Main Camera", bool main = true) {
        auto* go = GameObject::Create(name);
        // The tag goes on before the component is added, so the camera finds it in place from the
        // start.
        if (main) go->SetTag("MainCamera");
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ReferenceZoomIsSixtyFourPixelsPerUnitAndTwentyUnitsTall) {
    Camera* cam = MakeCamera();
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 64);
    EXPECT_EQ(cam->WorldToScreenPoint({0, 0, 0}), Vector3(360, 640, 0));
    // Screen (0, 0) is the bottom-left corner: 720 / 64 = 11.25 units across and 1280 / 64 = 20
    // units up, so half of each lies on either side of the centre.
    EXPECT_EQ(cam->ScreenToWorldPoint({0, 0, 0}), Vector3(-5.625f, -10, 0));
    EXPECT_EQ(cam->ScreenToWorldPoint({720, 1280, 0}), Vector3(5.625f, 10, 0));
}

TEST_F(CameraTest, ScreenAndWorldRoundTripAtSeveralWindowSizes) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({3.5f, -2.25f, -10});
    // 333x777 gives 38.85 pixels per unit, so the round trip is also tried at a scale that is not
    // a whole number.
    const struct { int w, h; } sizes[] = {{720, 1280}, {1920, 1080}, {333, 777}};
    const Vector3 points[] = {{0, 0, 0}, {3.5f, -2.25f, 0}, {-7.1f, 12.4f, 0}, {100, -40, 0}};
    for (auto s : sizes) {
        Screen::SetSize(s.w, s.h);
        EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), static_cast<float>(s.h) / 20);
        // The camera's own position is the middle of the screen.
        Vector3 mid = cam->WorldToScreenPoint({3.5f, -2.25f, 0});
        EXPECT_FLOAT_EQ(mid.x, s.w / 2.0f);
        EXPECT_FLOAT_EQ(mid.y, s.h / 2.0f);
        EXPECT_FLOAT_EQ(mid.z, 10) << "distance in front of the camera";
        for (Vector3 p : points) {
            // The z of the screen point carries the depth, which is what lets the way back restore
            // z = 0 from a camera at z = -10.
            Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f) << s.w << "x" << s.h;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << s.w << "x" << s.h;
            EXPECT_NEAR(back.z, p.z, 1e-3f);
        }
    }
}

TEST_F(CameraTest, CameraUnderAMovingParentFollowsIt) {
    auto* hero = GameObject::Create("Hero");
    Camera* cam = MakeCamera();
    cam->transform()->SetParent(hero->transform(), false);
    cam->transform()->SetLocalPosition({0, 0, -10});
    hero->transform()->SetPosition({4, 7, 0});
    Frame();
    EXPECT_EQ(cam->WorldToScreenPoint({4, 7, 0}).xy(), Vector2(360, 640));
    // 64 pixels right of the middle is one unit, so x goes from 4 to 5.
    EXPECT_EQ(cam->ScreenToWorldPoint({360 + 64, 640, 0}).xy(), Vector2(5, 7));
    hero->transform()->Translate({-1, 0.5f, 0}, Space::World);
    // No frame runs between the parent's move and this read, so the view has to reflect the
    // current transform: 4 - 1 = 3 and 7 + 0.5 = 7.5.
    EXPECT_EQ(cam->view().center, Vector2(3, 7.5f));
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndForgetsDisabledOnes) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Other", false);
    EXPECT_EQ(Camera::main(), other) << "any enabled camera serves when none is tagged";
    Camera* main = MakeCamera();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    // The component itself stays enabled here; an inactive object alone must take its camera out
    // of the choice.
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, OfTwoTaggedCamerasTheOneEnabledLastIsMainUntilItGoes) {
    Camera* scene = MakeCamera("Scene Camera");
    Camera* hero = MakeCamera("Hero Camera");
    EXPECT_EQ(Camera::main(), hero);
    hero->SetEnabled(false);
    EXPECT_EQ(Camera::main(), scene);
    // Enabling again counts as the latest enabling, so the hero camera takes over from the scene
    // camera once more.
    hero->SetEnabled(true);
    EXPECT_EQ(Camera::main(), hero);
    // The object goes within this call, so the next line would catch a main camera still pointing
    // at it.
    DestroyImmediate(hero->gameObject());
    EXPECT_EQ(Camera::main(), scene);
}

TEST_F(CameraTest, AttachedBackendSetsTheScreenSizeAndDetachingRestoresTheReference) {
    RenderService::Current().Attach(std::make_unique<NullRenderer>(1024, 600));
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 600);
    Camera* cam = MakeCamera();
    // 600 / 20 = 30: the scale follows the backend's height, not the reference height.
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 30);
    RenderService::Current().Detach();
    EXPECT_EQ(Screen::width(), Screen::kReferenceWidth);
    EXPECT_EQ(Screen::height(), Screen::kReferenceHeight);
}

}  // namespace
