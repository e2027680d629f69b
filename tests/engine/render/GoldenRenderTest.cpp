// Frames drawn by the software backend, compared with committed images and probed at points
// whose colour says whether a sprite was tinted, mirrored or turned the right way.

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace ostra_test;

namespace {

class GoldenRender : public SoftwareWorld {
protected:
    std::unique_ptr<Sprite> quadrants = MakeQuadrantSprite();
    std::unique_ptr<Sprite> white = MakeSolidSprite(0xffffffff);

    SpriteRenderer* Place(Sprite* s, Vector2 at, int order = 0) {
        auto* go = GameObject::Create("Sprite");
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = s;
        r->sortingOrder = order;
        return r;
    }
};

TEST_F(GoldenRender, TintMultipliesColourAndAlphaBlendsOverWhatIsBelow) {
    MakeWorld(128, 128);
    auto* plate = Place(white.get(), {0, 0});
    plate->transform()->SetLocalScale({14, 5, 1});  // 3.5 x 1.25 units of white behind
    Place(quadrants.get(), {-1.2f, 0}, 1);
    Place(quadrants.get(), {0, 0}, 1)->color = Color(1, 1, 1, 0.5f);
    Place(quadrants.get(), {1.2f, 0}, 1)->color = Color(0.3f, 0.3f, 1, 1);
    Frame();

    EXPECT_TRUE(Near(At(-1.45f, 0.25f), kRed));
    EXPECT_TRUE(Near(At(0.25f, -0.25f), 0xfff8ec98))
        << std::hex << At(0.25f, -0.25f);  // yellow half over white
    EXPECT_TRUE(Near(At(0.95f, 0.25f), 0xff430e30))
        << std::hex << At(0.95f, 0.25f);  // red times the blue tint
    EXPECT_TRUE(MatchesGolden(*sw, "sprite_tint_alpha"));
}

TEST_F(GoldenRender, FlipsAndTransformMirrorsShowTheSpriteMirrored) {
    MakeWorld(192, 128);
    struct Case {
        const char* what;
        Vector2 at;
        bool flipX, flipY;
        Vector3 scale, euler;
        uint32_t topLeft;  // colour seen in the drawn sprite's top-left quadrant
    };
    const Case cases[] = {
        {"plain", {-2.1f, 0.8f}, false, false, {1, 1, 1}, {0, 0, 0}, kRed},
        {"flipX", {-0.7f, 0.8f}, true, false, {1, 1, 1}, {0, 0, 0}, kGreen},
        {"flipY", {0.7f, 0.8f}, false, true, {1, 1, 1}, {0, 0, 0}, kBlue},
        {"flipX and flipY", {2.1f, 0.8f}, true, true, {1, 1, 1}, {0, 0, 0}, kYellow},
        {"negative x scale", {-2.1f, -0.8f}, false, false, {-1, 1, 1}, {0, 0, 0}, kGreen},
        {"half turn about y", {-0.7f, -0.8f}, false, false, {1, 1, 1}, {0, 180, 0}, kGreen},
        {"negative scale and flipX", {0.7f, -0.8f}, true, false, {-1, 1, 1}, {0, 0, 0}, kRed},
        {"half turn about z", {2.1f, -0.8f}, false, false, {1, 1, 1}, {0, 0, 180}, kYellow},
    };
    for (const Case& c : cases) {
        auto* r = Place(quadrants.get(), c.at);
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        r->transform()->SetLocalScale(c.scale);
        r->transform()->SetLocalEulerAngles(c.euler);
    }
    Frame();
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(At(c.at.x - 0.25f, c.at.y + 0.25f), c.topLeft))
            << c.what << ": " << std::hex << At(c.at.x - 0.25f, c.at.y + 0.25f);
        EXPECT_TRUE(Near(At(c.at.x + 0.25f, c.at.y - 0.25f), c.topLeft == kRed     ? kYellow
                                                             : c.topLeft == kGreen ? kBlue
                                                             : c.topLeft == kBlue  ? kGreen
                                                                                   : kRed))
            << c.what;
    }
    EXPECT_TRUE(MatchesGolden(*sw, "sprite_flip_mirror"));
}

TEST_F(GoldenRender, RotationIsCounterClockwiseAboutThePivotAndFollowsTheParent) {
    MakeWorld(192, 128);
    // A quarter turn counter-clockwise brings the red top-left quadrant to the bottom-left.
    Place(quadrants.get(), {-2.0f, 0.6f})->transform()->SetLocalEulerAngles({0, 0, 90});
    Place(quadrants.get(), {-0.6f, 0.6f})->transform()->SetLocalEulerAngles({0, 0, 30});
    // Pivot at the bottom-left corner: the sprite swings about that corner.
    auto corner = MakeQuadrantSprite({0, 0});
    Place(corner.get(), {1.6f, 0.0f})->transform()->SetLocalEulerAngles({0, 0, 90});
    // A turned child of a stretched parent is sheared, as the matrices say.
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({-1.2f, -1.1f, 0});
    parent->transform()->SetLocalScale({2, 0.8f, 1});
    auto* child = Place(quadrants.get(), {0, 0});
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalEulerAngles({0, 0, 45});
    Frame();

    EXPECT_TRUE(Near(At(-2.25f, 0.35f), kRed)) << std::hex << At(-2.25f, 0.35f);
    EXPECT_TRUE(Near(At(-1.75f, 0.85f), kYellow));
    // The cornered sprite now lies left of its pivot: its red quadrant is at the bottom-left.
    EXPECT_TRUE(Near(At(1.6f - 0.75f, 0.25f), kRed)) << std::hex << At(1.6f - 0.75f, 0.25f);
    EXPECT_TRUE(Near(At(1.6f + 0.2f, 0.5f), kBackground));
    EXPECT_TRUE(MatchesGolden(*sw, "sprite_rotated"));
}

TEST_F(GoldenRender, LaterCreatedDrawsOverEarlierAtEqualOrderAndHigherOrderWins) {
    MakeWorld(128, 128);
    auto red = MakeSolidSprite(kRed), green = MakeSolidSprite(kGreen), blue = MakeSolidSprite(kBlue);
    Place(red.get(), {0.4f, 0.4f}, 2);
    Place(green.get(), {-0.4f, -0.4f}, 0);
    Place(blue.get(), {0, 0}, 0);
    for (auto* r : FindObjectsOfType<SpriteRenderer>())
        r->transform()->SetLocalScale({6, 6, 1});  // 1.5 units each
    Frame();
    EXPECT_TRUE(Near(At(-0.5f, -0.5f), kBlue))
        << std::hex << At(-0.5f, -0.5f);      // blue over green (created later)
    EXPECT_TRUE(Near(At(0.2f, 0.2f), kRed));  // red over both (higher order)
    EXPECT_TRUE(Near(At(-1.0f, -1.0f), kGreen));
    EXPECT_TRUE(MatchesGolden(*sw, "sorting_order"));
}

TEST_F(GoldenRender, LineWidthRunsFromStartToEnd) {
    MakeWorld(192, 128);
    auto* go = GameObject::Create("Line");
    auto* line = go->AddComponent<LineRenderer>();
    line->points = {{-2.6f, -1.2f, 0}, {-1.2f, 1.2f, 0}, {0.2f, -1.2f, 0}, {1.6f, 1.2f, 0}, {2.6f, 0, 0}};
    line->startWidth = 0.06f;
    line->endWidth = 0.5f;
    line->color = Color(1, 0.6f, 0.1f, 1);
    auto* local = GameObject::Create("Local")->AddComponent<LineRenderer>();
    local->useWorldSpace = false;
    local->loop = true;
    local->points = {{0, 0.5f, 0}, {-0.45f, -0.3f, 0}, {0.45f, -0.3f, 0}};
    local->transform()->SetPosition({2.2f, -1.0f, 0});
    local->transform()->SetLocalScale({0.8f, 0.8f, 1});
    Frame();

    // Near the end the line is ~0.45 units wide: a point 0.15 units off its middle is on it.
    EXPECT_TRUE(Near(At(2.1f + 0.12f, 0.6f + 0.09f), 0xffff991a, 10)) << std::hex << At(2.22f, 0.69f);
    // Near the start it is ~0.07 units wide: the same offset is off it.
    EXPECT_TRUE(Near(At(-2.5f + 0.2f, -1.03f), kBackground));
    // The local triangle is moved and scaled with its object: its base runs along y = -1.24.
    EXPECT_TRUE(Near(At(2.2f, -1.24f), 0xffffffff, 10)) << std::hex << At(2.2f, -1.24f);
    EXPECT_TRUE(MatchesGolden(*sw, "line_widths"));
}

TEST_F(GoldenRender, TextMeshIsCentredOnItsPositionInItsColour) {
    MakeWorld(192, 128);
    auto* go = GameObject::Create("Text");
    go->transform()->SetPosition({0, 0.6f, 0});
    auto* text = go->AddComponent<TextMesh>();
    text->text = "Ostra 42\n伤害";
    text->size = 7;
    auto* hit = GameObject::Create("Damage")->AddComponent<TextMesh>();
    hit->text = "-150";
    hit->size = 6;
    hit->color = Color(1, 0.2f, 0.2f, 1);
    hit->transform()->SetPosition({0, -1.3f, 0});
    hit->transform()->SetLocalEulerAngles({0, 0, 20});
    Frame();

    // The white glyphs' extent is centred on x = 0 (pixel column 96).
    int minX = 1000, maxX = -1;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 192; ++x)
            if (Near(sw->ReadPixel(x, y), 0xffffffff, 40)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0) << "no text drawn";
    EXPECT_NEAR((minX + maxX) / 2.0, 96, 3);
    EXPECT_TRUE(MatchesGolden(*sw, "text_mesh", {8, 12}));
}

TEST_F(GoldenRender, ParticleBurstSpreadsAndFades) {
    MakeWorld(128, 128);
    auto* go = GameObject::Create("Burst");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->burstCount = 40;
    ps->spreadAngle = 360;
    ps->startSpeed = 3;
    ps->startSize = 0.35f;
    ps->startLifetime = 1;
    ps->startColor = Color(1, 0.9f, 0.2f, 1);
    ps->endColor = Color(1, 0.2f, 0.1f, 0);
    ps->Play();
    Frames(18);  // 0.3 s
    EXPECT_EQ(ps->particleCount(), 40);
    EXPECT_TRUE(Near(At(0, 0), kBackground));  // every particle has left the centre
    EXPECT_TRUE(MatchesGolden(*sw, "particles_burst"));
}

}  // namespace
