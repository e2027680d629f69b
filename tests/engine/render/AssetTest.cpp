// Images, atlases and the prefab fields that name them.

#include "support/EngineFixture.h"
#include "support/GoldenImage.h"

#include "engine/render/Atlas.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/platform/FileSystem.h"
#include "engine/resources/Prefab.h"

using namespace engine;
using namespace ostra_test;

namespace {

// An assets folder with Textures/Coin.png (8 x 4), Textures/Heroes.png (64 x 32) and its atlas.
class ImageAssets : public EngineFixture {
protected:
    // Runs after the members are built, so the assets root already points at the folder when the
    // files are written. Every test gets fresh files and may delete or replace them.
    void SetUp() override {
        GoldenPixels coin{8, 4, std::vector<uint32_t>(32, 0xffffcc00)};
        coin.argb[0] = 0xff112233;  // top-left marks the orientation
        ASSERT_TRUE(WritePng(dir.path() + "/Textures/Coin.png", coin));
        GoldenPixels heroes{64, 32, std::vector<uint32_t>(64 * 32, 0xff000000)};
        // The top row stores its own column number in the blue channel, so a pixel read back tells
        // where in the sheet it came from.
        for (int x = 0; x < 64; ++x)
            heroes.argb[static_cast<size_t>(x)] = 0xff000000u | static_cast<uint32_t>(x);
        ASSERT_TRUE(WritePng(dir.path() + "/Textures/Heroes.png", heroes));
        // The frames are listed with hero_walk_1 before hero_walk_0 so that file order and name
        // order differ. hero_idle overrides the sheet's 32 pixels per unit with 16, and only
        // hero_walk_1 sets a pivot.
        dir.Write("Textures/Heroes.atlas.json", R"({"image": "Heroes.png", "pixelsPerUnit": 32, "frames": [
            {"name": "hero_walk_1", "x": 32, "y": 0, "w": 32, "h": 32, "pivot": [0.5, 0]},
            {"name": "hero_walk_0", "x": 0, "y": 0, "w": 32, "h": 32},
            {"name": "hero_idle", "x": 0, "y": 16, "w": 16, "h": 16, "pixelsPerUnit": 16}]})");
    }
    TempDir dir;
    // Must stay below dir: members are built in order of declaration and destroyed in reverse, so
    // the root is set from an existing folder and released before that folder goes.
    ScopedAssetsRoot root{dir.path()};
};

TEST_F(ImageAssets, PngLoadsAsWholeSpriteAndAsItsTexture) {
    Sprite* s = Resources::Load<Sprite>("Textures/Coin");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rect(), Rect(0, 0, 8, 4));
    // A plain PNG carries no settings, so it gets the defaults: a centred pivot and 64 pixels per
    // unit.
    EXPECT_EQ(s->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 64);
    EXPECT_EQ(s->name(), "Coin");
    Texture* t = Resources::Load<Texture>("Textures/Coin");
    // Both types asked of one path share a single texture object.
    ASSERT_EQ(t, s->texture());
    EXPECT_EQ(PackColor(t->GetPixel(0, 0)), 0xff112233u);
    EXPECT_EQ(PackColor(t->GetPixel(7, 3)), 0xffffcc00u);
    EXPECT_EQ(Resources::Load<Sprite>("Textures/Coin"), s) << "cached";
}

TEST_F(ImageAssets, AtlasFramesKeepFileOrderNamesPivotsAndDensity) {
    Atlas* a = Resources::Load<Atlas>("Textures/Heroes");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->sprites().size(), 3u);
    EXPECT_EQ(a->sprites()[0]->name(), "hero_walk_1");
    EXPECT_EQ(a->sprites()[1]->name(), "hero_walk_0");
    Sprite* w1 = a->GetSprite("hero_walk_1");
    ASSERT_NE(w1, nullptr);
    EXPECT_EQ(w1->rect(), Rect(32, 0, 32, 32));
    EXPECT_EQ(w1->pivot(), Vector2(0.5f, 0));
    // The size is the frame's pixels over its density: 32 / 32 = 1 unit each way.
    EXPECT_EQ(w1->worldSize(), Vector2(1, 1));
    EXPECT_FLOAT_EQ(a->GetSprite("hero_idle")->pixelsPerUnit(), 16);
    EXPECT_EQ(a->GetSprite("nope"), nullptr);
    EXPECT_EQ(a->SpritesWithPrefix("hero_walk").size(), 2u);
    // The frame's pixels come from the atlas image, x from its left.
    EXPECT_EQ(PackColor(w1->texture()->GetPixel(static_cast<int>(w1->rect().x) + 5, 0)), 0xff000025u);
    // Frames answer by path like files do; the PNG beside the atlas is still a whole sprite.
    EXPECT_EQ(Resources::Load<Sprite>("Textures/Heroes/hero_walk_0"), a->GetSprite("hero_walk_0"));
    EXPECT_EQ(Resources::Load<Sprite>("Textures/Heroes")->rect(), Rect(0, 0, 64, 32));
    // An unknown frame name gives null and does not fall back to the whole image.
    EXPECT_EQ(Resources::Load<Sprite>("Textures/Heroes/missing"), nullptr);
}

// What a load found is answered again without looking at the files (a screen sets the same
// icons each time it opens), for each type asked, until the cache is emptied or the assets root
// changes.
TEST_F(ImageAssets, FoundAssetsAreAnsweredAgainUntilTheCacheOrTheRootChanges) {
    Sprite* coin = Resources::Load<Sprite>("Textures/Coin");
    Sprite* frame = Resources::Load<Sprite>("Textures/Heroes/hero_walk_0");
    Atlas* atlas = Resources::Load<Atlas>("Textures/Heroes");
    Sprite* whole = Resources::Load<Sprite>("Textures/Heroes");
    // All four must be real, or the comparisons below would pass by matching null with null.
    ASSERT_TRUE(coin && frame && atlas && whole);
    // The cast to the common base lets pointers of two different types be compared.
    EXPECT_NE(static_cast<Object*>(atlas), static_cast<Object*>(whole)) << "one path, one answer per type";
    // With the file gone, a load that went back to the disk could not find the coin.
    ASSERT_TRUE(FileSystem::Delete(dir.path() + "/Textures/Coin.png"));
    EXPECT_EQ(Resources::Load<Sprite>("Textures/Coin"), coin) << "answered without the file";
    EXPECT_EQ(Resources::Load<Sprite>("Textures/Heroes/hero_walk_0"), frame);
    EXPECT_EQ(Resources::Load<Atlas>("Textures/Heroes"), atlas);
    EXPECT_EQ(Resources::Load<Sprite>("Textures/Heroes"), whole);

    // Another assets root with a coin of its own.
    TempDir other;
    // Its 2 x 2 size tells this coin from the 8 x 4 one cached under the first root.
    const GoldenPixels small{2, 2, std::vector<uint32_t>(4, 0)};
    ASSERT_TRUE(WritePng(other.path() + "/Textures/Coin.png", small));
    {
        // The inner scope matters: the first root comes back when this object is destroyed at the
        // closing brace.
        ScopedAssetsRoot moved{other.path()};
        Sprite* theirs = Resources::Load<Sprite>("Textures/Coin");
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(theirs->rect(), Rect(0, 0, 2, 2));
        // The same path was answered under the first root a moment ago, so null here shows that
        // old answers do not leak into the new root.
        EXPECT_EQ(Resources::Load<Sprite>("Textures/Heroes"), nullptr) << "not under this root";
    }
    // Back under the first root, with the cache emptied: the deleted coin is gone.
    Resources::UnloadAll();
    EXPECT_EQ(Resources::Load<Sprite>("Textures/Coin"), nullptr);
    // The atlas files were not deleted, so emptying the cache only makes them load again. The test
    // compares with null and not with the earlier pointers, which came from the emptied cache.
    EXPECT_NE(Resources::Load<Sprite>("Textures/Heroes/hero_walk_0"), nullptr);
}

TEST_F(ImageAssets, PrefabFieldsNameSpritesAndAtlases) {
    auto tpl = Prefab::ParseTemplate(R"({"name": "Hero", "components": [
        {"type": "SpriteRenderer", "sprite": "Textures/Heroes/hero_walk_1", "color": [1, 0.5, 0.5, 0.25],
        "flipX": true,
         "sortingOrder": 7},
        {"type": "SpriteAnimator", "atlas": "Textures/Heroes", "prefix": "hero_walk", "fps": 8}]})",
                                     "Hero.prefab.json");
    ASSERT_NE(tpl, nullptr);
    auto* r = tpl->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    // The field's path goes through the same cache as a direct load, so the pointers are equal,
    // not just the contents.
    EXPECT_EQ(r->sprite, Resources::Load<Sprite>("Textures/Heroes/hero_walk_1"));
    EXPECT_EQ(r->color, Color(1, 0.5f, 0.5f, 0.25f));
    EXPECT_TRUE(r->flipX);
    EXPECT_EQ(r->sortingOrder, 7);
    auto* anim = tpl->GetComponent<SpriteAnimator>();
    EXPECT_EQ(anim->atlas, Resources::Load<Atlas>("Textures/Heroes"));
    // The prefix picks the two walk frames out of three and leaves hero_idle aside.
    EXPECT_EQ(anim->frameCount(), 2);

    LogCapture log;
    // One asset that cannot be found refuses the whole template; no object with an empty sprite
    // comes back.
    EXPECT_EQ(
        Prefab::ParseTemplate(
            R"({"name": "X", "components": [{"type": "SpriteRenderer", "sprite": "Textures/Nothing"}]})",
            "X.prefab.json"),
        nullptr);
    EXPECT_TRUE(log.Contains("Textures/Nothing"));
}

TEST_F(ImageAssets, BrokenAtlasesAreRefusedOrTrimmedWithALogLine) {
    // A case with loads false expects null, and its frames value is then not looked at. The logged
    // text is a part of the expected message.
    struct Case {
        const char* what;
        const char* json;
        bool loads;
        size_t frames;
        const char* logged;
    };
    // The first path leads back to an image that exists, yet it is refused because it steps out of
    // the atlas's folder. A bad frame costs only itself: one starting at x 40 and 32 wide ends at
    // 72, past the 64-pixel image, while its neighbour is kept. Of two frames with the same name,
    // one remains.
    const Case cases[] = {
        {"image outside the folder", R"({"image": "../Textures/Heroes.png", "frames": []})", false, 0,
         "outside its folder"},
        {"absolute image path", R"({"image": "/etc/passwd", "frames": []})", false, 0, "outside its folder"},
        {"missing image", R"({"image": "Gone.png", "frames": []})", false, 0, "Gone.png"},
        {"not JSON", "{frames", false, 0, "not a JSON object"},
        {"frame outside the image",
         R"({"image": "Heroes.png", "frames": [{"name": "a", "x": 40, "y": 0, "w": 32, "h": 32},
                                                                           {"name": "b", "x": 0, "y": 0,
                                                                           "w": 8, "h": 8}]})",
         true, 1, "lies outside the image"},
        {"repeated name", R"({"image": "Heroes.png", "frames": [{"name": "a", "x": 0, "y": 0, "w": 8, "h": 8},
                                                                {"name": "a", "x": 8, "y": 0, "w": 8,
                                                                "h": 8}]})",
         true, 1, "repeats the name"},
    };
    for (const Case& c : cases) {
        dir.Write("Textures/Bad.atlas.json", c.json);
        // Every case rewrites the same file, so without this an atlas loaded by an earlier case
        // would be answered from the cache.
        Resources::UnloadAll();
        // A fresh capture per case keeps an earlier case's message from satisfying this one.
        LogCapture log;
        Atlas* a = Resources::Load<Atlas>("Textures/Bad");
        EXPECT_EQ(a != nullptr, c.loads) << c.what;
        if (a) {
            EXPECT_EQ(a->sprites().size(), c.frames) << c.what;
        }
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_TRUE(log.Contains("Bad.atlas.json")) << c.what << ": the log names the file";
    }
}

TEST(TextureAsset, UndecodableImageIsNullWithTheFileNamed) {
    TempDir dir;
    dir.Write("Textures/Junk.png", "not a png");
    ScopedAssetsRoot root(dir.path());
    LogCapture log;
    EXPECT_EQ(Resources::Load<Sprite>("Textures/Junk"), nullptr);
    EXPECT_TRUE(log.Contains("Junk.png"));
}

}  // namespace

namespace {

// A template whose asset field names the template itself used to recurse until the stack ran
// out; a ring of two templates the same.
TEST(TemplateAssets, ATemplateThatNamesItselfIsRefusedWithoutRecursing) {
    // This test has no fixture to supply an engine, so it makes its own, first, so that it
    // outlives the folder and the assets root.
    Engine engine;
    TempDir dir;
    dir.Write("Prefab/Loop.prefab.json",
              R"({"name": "Loop", "components": [{"type": "SpriteRenderer", "sprite": "Prefab/Loop"}]})");
    dir.Write("Prefab/RingA.prefab.json",
              R"({"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "Prefab/RingB"}]})");
    dir.Write("Prefab/RingB.prefab.json",
              R"({"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "Prefab/RingA"}]})");
    ScopedAssetsRoot root(dir.path());
    LogCapture log;
    Resources::Load("Prefab/Loop");
    Resources::Load("Prefab/RingA");
    // One error for each outer load: Loop meets itself at once, while RingA loads RingB, whose
    // field asks for RingA while that is still loading.
    EXPECT_EQ(log.Count(LogLevel::Error, "refers to itself while it loads"), 2);
}

}  // namespace
