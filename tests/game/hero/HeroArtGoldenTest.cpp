// The ten hero templates as the battle draws them, each facing right and then left by the
// controller's own mirroring, through the software renderer, compared with a committed image.
// Regenerating the hero art changes this picture on purpose: look at it, then update it with
// OSTRA_UPDATE_GOLDEN=1.
#include "game/framework/OrvResManager.h"
#include "game/hero/OstraOnJoyStickDragParams.h"
#include "game/hero/RoleController.h"
#include "game/hero/RoleManager.h"
#include "game/persist/DataMng.h"

#include "support/EngineFixture.h"
#include "support/GoldenImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/SoftwareRenderer.h"

namespace {

TEST(HeroArt, TenHeroesFacingBothWays) {
    ostra_test::TempDir dir;
    engine::Engine eng;
    engine::Application::SetPersistentDataPath(engine::FileSystem::Combine(dir.path(), "data"));
    ostra::DataMng::ResetInstance();
    auto& render = engine::RenderService::Current();
    render.Attach(engine::SoftwareRenderer::Create(360, 448));
    engine::GameObject* view = engine::GameObject::Create("Camera");
    view->SetTag("MainCamera");
    view->transform()->SetPosition({0, 0, -10});
    view->AddComponent<engine::Camera>()->orthographicSize = 3.5f;  // 64 px per unit

    std::vector<ostra::RoleController*> heroes;
    for (int k = 1; k <= 10; ++k) {
        engine::GameObject* original = ostra::OrvResManager::Instance()->LoadTemplate(
            ostra::RoleManager::RolePath(static_cast<ostra::RoleType>(k)));
        ASSERT_TRUE(original) << k;
        for (int facing = 0; facing < 2; ++facing) {
            engine::GameObject* hero = engine::Instantiate(original);
            const int col = (k - 1) % 5, row = (k - 1) / 5 * 2 + facing;
            hero->transform()->SetPosition(
                {-2.3f + 1.05f * static_cast<float>(col), 2.6f - 1.6f * static_cast<float>(row), 0});
            auto* controller = hero->GetComponent<ostra::RoleController>();
            ASSERT_TRUE(controller);
            ostra::OstraOnJoyStickDragParams drag;
            drag.dir = {facing == 0 ? 1.0f : -1.0f, 0};
            controller->OnJoyStickDrag(&drag);
            controller->OnJoyStickEndDrag(nullptr);  // standing: the idle pose
            heroes.push_back(controller);
        }
    }
    eng.RunFrame(1.0f / 60.0f);  // the controllers start (cameras loaded)
    // Each hero brought its own camera, which would take the view over: the picture is taken
    // through the test's camera.
    for (ostra::RoleController* c : heroes)
        if (engine::Camera* own = c->roleCamera.Get()) own->SetEnabled(false);
    for (ostra::RoleController* c : heroes) c->BattleUpdate();
    eng.RunFrame(1.0f / 60.0f);
    auto* sw = static_cast<engine::SoftwareRenderer*>(render.renderer());
    EXPECT_TRUE(ostra_test::MatchesGolden(*sw, "heroes_facing", {.tolerance = 8, .maxDifferentPixels = 40}));
    ostra::DataMng::ResetInstance();
    engine::Application::ResetPersistentDataPath();
}

}  // namespace
