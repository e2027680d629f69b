// The hero loader and the camera with templates of the test's own: a template without a
// controller, a missing template, a camera placed off the hero's centre.
#include "game/hero/OstraOnJoyStickDragParams.h"
#include "game/hero/RoleController.h"
#include "game/hero/RoleManager.h"
#include "game/persist/DataMng.h"

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

namespace {

using engine::Vector3;
using ostra::RoleType;

// Each test runs on templates written to a temporary directory that acts as the assets root, so
// what exists there decides the case: Warrior has no controller, Mage has one, and DevilMask has
// no template at all.
class RoleLoaderTest : public ostra_test::EngineFixture {
protected:
    void SetUp() override {
        // The data path moves into the temporary directory before the singleton is dropped, so a
        // DataMng created afterwards cannot start under the earlier path.
        engine::Application::SetPersistentDataPath(engine::FileSystem::Combine(data.path(), "data"));
        ostra::DataMng::ResetInstance();
        assets.Write("Prefab/Role/Role_Warrior.prefab.json",
                     R"({"name": "Role_Warrior", "children": [{"name": "Body"}]})");
        assets.Write("Prefab/Role/Role_Mage.prefab.json",
                     R"({"name": "Role_Mage", "components": [{"type": "RoleController"}],)"
                     R"( "children": [{"name": "Body"}]})");
        // The x offset is deliberately not zero: if the hero's facing mirrored it, 1.5 would
        // become -1.5 and the camera test would see it.
        assets.Write("Prefab/Camera/RoleCamera.prefab.json",
                     R"({"name": "RoleCamera", "transform": {"position": [1.5, 0.5, -10]},)"
                     R"( "components": [{"type": "Camera"}]})");
        root = std::make_unique<ostra_test::ScopedAssetsRoot>(assets.path());
        roles = engine::GameObject::Create("RoleManager")->AddComponent<ostra::RoleManager>();
    }
    void TearDown() override {
        // The assets root is released here, while the directory it points to still exists.
        root.reset();
        ostra::DataMng::ResetInstance();
        engine::Application::ResetPersistentDataPath();
    }
    // LoadRole takes no argument and picks the template from RoleData.type, so the kind has to be
    // stored first. The result is null when the template is missing.
    engine::GameObject* Load(RoleType kind) {
        ostra::DataMng::Instance()->RoleData.type = kind;
        return roles->LoadRole();
    }

    ostra_test::TempDir data, assets;
    std::unique_ptr<ostra_test::ScopedAssetsRoot> root;
    ostra::RoleManager* roles = nullptr;
};

TEST_F(RoleLoaderTest, DestroyRoleRemovesWhatItMadeAlsoWithoutAController) {
    // Held as a Ref because the test reads it after the object is destroyed; a raw pointer would
    // dangle there.
    engine::Ref<engine::GameObject> hero = Load(RoleType::Warrior);
    ASSERT_TRUE(hero);
    EXPECT_FALSE(roles->roleController);
    EXPECT_EQ(roles->RoleObject(), hero.Get());
    EXPECT_EQ(hero->transform()->parent(), nullptr) << "no world root: the top level";
    roles->DestroyRole();
    // The manager forgets the hero at once, but the object's own end is checked only after a frame
    // has run.
    EXPECT_EQ(roles->RoleObject(), nullptr);
    Frame();
    EXPECT_FALSE(hero);

    // Loading again replaces the previous hero, controller or not.
    engine::Ref<engine::GameObject> first = Load(RoleType::Warrior);
    // No DestroyRole in between: LoadRole itself has to remove the first hero.
    engine::Ref<engine::GameObject> second = Load(RoleType::Mage);
    Frame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(roles->roleController);
}

TEST_F(RoleLoaderTest, AMissingTemplateLeavesTheBattleWithoutAHero) {
    // A hero is loaded first, so the failed load must also clear the earlier hero, not just return
    // null.
    Load(RoleType::Warrior);
    engine::LogCapture log;
    EXPECT_EQ(Load(RoleType::DevilMask), nullptr);
    EXPECT_TRUE(log.Contains("开始加载角色 Prefab/Role/Role_DevilMask"));
    EXPECT_EQ(roles->RoleObject(), nullptr);
    EXPECT_EQ(roles->RoleCameraObject(), nullptr);
    EXPECT_EQ(roles->rolePosition(), Vector3{});
}

TEST_F(RoleLoaderTest, TheCameraKeepsItsPlaceWhicheverWayTheHeroFaces) {
    ASSERT_TRUE(Load(RoleType::Mage));
    Frame();  // the controller starts and loads its camera
    ostra::RoleController* controller = roles->roleController.Get();
    engine::GameObject* camera = roles->RoleCameraObject();
    ASSERT_TRUE(camera);
    ostra::OstraOnJoyStickDragParams drag;
    // The signs alternate so that the hero turns round on every pass and an error that builds up
    // with each flip would show.
    for (float x : {1.0f, -1.0f, 1.0f, -1.0f}) {
        drag.dir = {x, 0};
        controller->OnJoyStickDrag(&drag);
        controller->BattleUpdate();
        const Vector3 offset = camera->transform()->position() - controller->transform()->position();
        EXPECT_NEAR(offset.x, 1.5f, 1e-4f) << "facing " << x << ": a mirrored offset would swing the view";
        EXPECT_NEAR(offset.y, 0.5f, 1e-4f);
        // The hero's x scale becomes -1 when it faces left; the camera must not inherit it.
        EXPECT_NEAR(camera->transform()->lossyScale().x, 1, 1e-6f);
        EXPECT_FLOAT_EQ(controller->transform()->localScale().x, x);
    }
}

}  // namespace
