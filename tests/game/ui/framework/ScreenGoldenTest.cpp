// The shipped waiting and toast screens with switches over them, drawn by the software backend
// at half the portrait reference, and compared with a committed image.

#include "ScreenFixture.h"

#include "support/GoldenImage.h"

#include "game/core/UIName.h"
#include "game/ui/framework/Switch.h"
#include "game/ui/framework/UIHelp.h"

#include "engine/render/RenderService.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasScaler.h"

using namespace ostra;
using namespace ostra_test;

namespace {

class ScreenGolden : public ScreenWorld {
protected:
    ScreenGolden() {
        auto r = engine::SoftwareRenderer::Create(360, 640);
        sw = r.get();
        engine::RenderService::Current().Attach(std::move(r));
        auto* scaler = manager->gameObject()->AddComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {720, 1280};
        back = MakeCanvas("Backdrop", -100);
        back->gameObject()->AddComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};
        ImageBox(back, "Fill", {0, 0, 720, 1280}, engine::Color{0.16f, 0.19f, 0.25f, 1});
    }
    /// A switch at (x, y) of the reference screen, knob places 40 px either side of its middle.
    Switch* MakeSwitch(float x, float y, bool on) {
        engine::Image* track = ImageBox(back, "Switch", {x, y, 128, 64});
        track->sprite = engine::Sprite::Find("Textures/UI/SwitchOff");
        auto* sw = track->gameObject()->AddComponent<Switch>();
        auto* onBg = ImageBox(track, "OpenBG", {0, 0, 128, 64});
        onBg->sprite = engine::Sprite::Find("Textures/UI/SwitchOn");
        auto* offPos = Box(track, "ClosePos", {12, 4, 56, 56});
        auto* onPos = Box(track, "OpenPos", {60, 4, 56, 56});
        auto* knob = ImageBox(track, "Knob", {12, 4, 56, 56});
        knob->sprite = engine::Sprite::Find("Textures/UI/SwitchKnob");
        sw->OpenBG = onBg->gameObject();
        sw->ClosePos = offPos->transform();
        sw->OpenPos = onPos->transform();
        sw->IconObj = knob->gameObject();
        Frame();  // laid out: the knob places are known
        sw->SetStatus(on);
        return sw;
    }
    engine::SoftwareRenderer* sw = nullptr;
    engine::Canvas* back = nullptr;
};

TEST_F(ScreenGolden, WaitingAndToastScreensOverSwitches) {
    ASSERT_NE(sw, nullptr);
    MakeSwitch(180, 1060, false);
    MakeSwitch(412, 1060, true);
    UIHelp::OpenWaiting();
    UIHelp::ShowTip("Not enough coins");
    Frames(30);  // the toast is fully shown
    ASSERT_NE(manager->GetUIByName(UIName::TipUI), nullptr);
    EXPECT_TRUE(MatchesGolden(*sw, "screens_waiting_toast", {.tolerance = 8, .maxDifferentPixels = 200}));
}

}  // namespace
