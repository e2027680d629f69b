/*
 * Checks loading of templates, audio clips and atlas sprites by path, and the two static caches
 * behind the sprites. A sprite path names an atlas and a sprite in it; the loader asks the sprite
 * cache first, then the atlas cache, then the files under Textures. The tests overwrite atlas
 * cache entries by hand, so that the answer reveals which cache it came from.
 */
#include "game/framework/OrvResManager.h"

#include "FrameworkTestAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace {

using ostra::OrvResManager;

// The caches are static and would carry entries into the next test, so they are cleared on both
// sides. The member order matters: root is built from dir and is destroyed before it.
class ResManager : public ::testing::Test {
protected:
    ResManager() {
        dir.Write("Textures/Heroes.png", ostra_test::TinyPng());
        dir.Write("Textures/Heroes.atlas.json", ostra_test::TinyAtlasJson("Heroes.png", {"Warrior", "Mage"}));
        dir.Write("Textures/Items.png", ostra_test::TinyPng());
        // Coin exists in this atlas and not in Heroes, which lets a test tell the two atlases
        // apart.
        dir.Write("Textures/Items.atlas.json", ostra_test::TinyAtlasJson("Items.png", {"Coin", "Warrior"}));
        dir.Write("Prefab/Camera/RoleCamera.prefab.json", R"({"name": "RoleCamera"})");
        dir.Write("Audio/Sound/GetExp.wav", ostra_test::SilentWav(0.25f));
        OrvResManager::atlasDic.clear();
        OrvResManager::SpriteList.clear();
    }
    ~ResManager() override {
        OrvResManager::atlasDic.clear();
        OrvResManager::SpriteList.clear();
    }
    OrvResManager& res = *OrvResManager::Instance();
    ostra_test::TempDir dir;
    ostra_test::ScopedAssetsRoot root{dir.path()};
};

TEST_F(ResManager, TemplatesAndClipsByPath) {
    engine::GameObject* cam = res.LoadTemplate("Prefab/Camera/RoleCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->name(), "RoleCamera");
    // A second request gives the same object, not a new copy.
    EXPECT_EQ(res.LoadTemplate("Prefab/Camera/RoleCamera"), cam);
    EXPECT_EQ(res.LoadTemplate("Prefab/Nope"), nullptr);

    engine::AudioClip* clip = res.LoadAudioClip("Audio/Sound/GetExp");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.25f, 1e-3f);
    EXPECT_EQ(res.LoadAudioClip("Audio/Sound/Nope"), nullptr);
    EXPECT_EQ(res.LoadAudioClip("Prefab/Camera/RoleCamera"), nullptr) << "a template is not a clip";
}

TEST_F(ResManager, AtlasLoadedOnceAndSpriteTakenOnce) {
    engine::Sprite* warrior = res.LoadSprite("Heroes/Warrior");
    ASSERT_NE(warrior, nullptr);
    EXPECT_EQ(warrior->name(), "Warrior");
    ASSERT_EQ(OrvResManager::atlasDic.size(), 1u);

    // Another sprite of the same atlas comes from the cached atlas: swapped for a different
    // one, the swap answers.
    engine::Atlas* items = engine::Resources::Load<engine::Atlas>("Textures/Items");
    ASSERT_NE(items, nullptr);
    OrvResManager::atlasDic["Heroes"] = {items, true};
    // Heroes has no Coin on disk, so this sprite can only come from the entry swapped in above.
    EXPECT_EQ(res.LoadSprite("Heroes/Coin"), items->GetSprite("Coin"));

    // The same path again comes from the sprite cache, not from the atlas.
    OrvResManager::atlasDic["Heroes"] = {nullptr, false};
    engine::LogCapture log;
    // The atlas entry now says not found, and going through it would log an error. The right
    // sprite with no error means that the atlas was not consulted.
    EXPECT_EQ(res.LoadSprite("Heroes/Warrior"), warrior);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ResManager, MissesAreCachedAndReported) {
    engine::LogCapture log;
    EXPECT_EQ(res.LoadSprite("Heroes/Ghost"), nullptr);
    // The miss is stored under the full path, just as a found sprite is.
    ASSERT_EQ(OrvResManager::SpriteList.count("Heroes/Ghost"), 1u);
    // Not looked up again: even an atlas that has the name does not answer it now.
    OrvResManager::atlasDic["Heroes"] = {engine::Resources::Load<engine::Atlas>("Textures/Items"), true};
    EXPECT_EQ(res.LoadSprite("Heroes/Ghost"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "a missing sprite is a normal answer";

    EXPECT_EQ(res.LoadSprite("Nowhere/Warrior"), nullptr);
    // A different sprite name, so the sprite cache cannot answer for the first request. Both
    // requests therefore reach the missing atlas, and each logs its own error.
    EXPECT_EQ(res.LoadSprite("Nowhere/Mage"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Textures/Nowhere"), 2)
        << "every request for a missing atlas fails";
    // The failed atlas keeps an entry too, marked as not found.
    ASSERT_EQ(OrvResManager::atlasDic.count("Nowhere"), 1u);
    EXPECT_FALSE(OrvResManager::atlasDic["Nowhere"].found);

    // Without a slash there is no atlas name to split off, so the answer is null and the error
    // carries the path.
    EXPECT_EQ(res.LoadSprite("NoSlash"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "NoSlash"), 1);
}

TEST_F(ResManager, AssetsUnloadedByTheEngineAreLoadedAgain) {
    engine::Sprite* first = res.LoadSprite("Heroes/Mage");
    ASSERT_NE(first, nullptr);
    engine::Resources::UnloadAll();  // a new world drops every asset
    // Both caches were filled before the unload, so they must notice that their assets are gone
    // and load again. The result is checked by name and not against the first pointer, whose asset
    // has been unloaded.
    engine::Sprite* again = res.LoadSprite("Heroes/Mage");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name(), "Mage");
    EXPECT_TRUE(OrvResManager::atlasDic["Heroes"].asset);
}

}  // namespace
