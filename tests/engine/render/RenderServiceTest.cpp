// Which renderers draw, in what order, and what runs with no backend at all.

#include "support/EngineFixture.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/SpriteRenderer.h"

#include <string>
#include <vector>

using namespace engine;
using ostra_test::EngineFixture;

namespace {
// Shared record of what was drawn, in drawing order. Probes and layers both append to it, so one
// comparison covers their order relative to each other. It outlives each test, hence the clear in
// SetUp.
std::vector<std::string> g_drawn;

class Probe : public WorldRenderer {
    OSTRA_COMPONENT(Probe, WorldRenderer)
public:
    void Render(Renderer&, const CameraView&) override { g_drawn.push_back(name()); }
};

// Layers are handed to the service by address while the tests keep them as locals, so a test has
// to remove its layers before they go out of scope.
struct Layer : RenderLayer {
    Layer(std::string n, int o) : label(std::move(n)), ord(o) {}
    int order() const override { return ord; }
    void Draw(Renderer&) override { g_drawn.push_back(label); }
    std::string label;
    int ord;
};

class RenderServiceTest : public EngineFixture {
protected:
    // The camera is untagged but still serves as the main one, being the only one. No backend is
    // attached here; the tests that expect drawing attach their own.
    void SetUp() override {
        g_drawn.clear();
        GameObject::Create("Camera")->AddComponent<Camera>();
    }
    // The order is assigned after AddComponent, so it is not yet known at the moment the component
    // is added.
    Probe* Make(const char* name, int order) {
        auto* p = GameObject::Create(name)->AddComponent<Probe>();
        p->sortingOrder = order;
        return p;
    }
};

TEST_F(RenderServiceTest, WorldDrawsBySortingOrderThenCreationThenLayersByOrder) {
    RenderService::Current().Attach(std::make_unique<NullRenderer>());
    Layer ui("ui", 10), overlay("overlay", 100), under("under", -5);
    // Added out of order on purpose, so insertion order cannot pass for sorting.
    RenderService::Current().AddLayer(&overlay);
    RenderService::Current().AddLayer(&ui);
    RenderService::Current().AddLayer(&under);
    Make("b2", 2);
    Make("a0", 0);
    Make("c2", 2);
    Make("neg", -1);
    Make("d0", 0);
    Frame();
    // Orders run -1, 0, 0, 2, 2, and ties keep creation order: a0 before d0, b2 before c2. The
    // layers follow the whole world, so even "under" at -5 comes after c2 at 2.
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"neg", "a0", "d0", "b2", "c2", "under", "ui", "overlay"}));
    RenderService::Current().RemoveLayer(&ui);
    RenderService::Current().RemoveLayer(&overlay);
    RenderService::Current().RemoveLayer(&under);
}

TEST_F(RenderServiceTest, InactiveDisabledAndDestroyedRenderersAreNotDrawn) {
    RenderService::Current().Attach(std::make_unique<NullRenderer>());
    Make("shown", 0);
    Make("disabled", 0)->SetEnabled(false);
    Make("inactive", 0)->gameObject()->SetActive(false);
    Destroy(Make("destroyed", 0)->gameObject());
    Frame();  // the destruction happens at the end of this frame
    // Drops what the first frame recorded, because the destroyed probe still existed while that
    // frame ran.
    g_drawn.clear();
    Frame();
    EXPECT_EQ(g_drawn, std::vector<std::string>{"shown"});
    // The count is for the last frame alone, not a running total.
    EXPECT_EQ(RenderService::Current().lastDrawnRenderers(), 1);
}

TEST_F(RenderServiceTest, ReactivatedPooledRendererDrawsAgainOnce) {
    RenderService::Current().Attach(std::make_unique<NullRenderer>());
    Probe* p = Make("pooled", 0);
    // If switching off did not undo what switching on registers, the name would appear several
    // times in one frame.
    for (int i = 0; i < 3; ++i) {
        p->gameObject()->SetActive(false);
        p->gameObject()->SetActive(true);
    }
    Frame();
    EXPECT_EQ(g_drawn, std::vector<std::string>{"pooled"});
}

TEST_F(RenderServiceTest, WithoutABackendNothingIsDrawn) {
    Make("a", 0);
    Layer ui("ui", 0);
    RenderService::Current().AddLayer(&ui);
    // Frames must still run through with a renderer and a layer waiting, just without calling
    // either.
    Frames(3);
    EXPECT_TRUE(g_drawn.empty());
    RenderService::Current().RemoveLayer(&ui);
}

TEST_F(RenderServiceTest, WithoutACameraOnlyTheLayersDraw) {
    RenderService::Current().Attach(std::make_unique<NullRenderer>());
    // Disables the camera made in SetUp, which leaves no main camera. World renderers need its
    // view; layers are drawn without one.
    Camera::main()->SetEnabled(false);
    Make("a", 0);
    Layer ui("ui", 0);
    RenderService::Current().AddLayer(&ui);
    Frame();
    EXPECT_EQ(g_drawn, std::vector<std::string>{"ui"});
    RenderService::Current().RemoveLayer(&ui);
}

}  // namespace
