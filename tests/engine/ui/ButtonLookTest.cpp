// A button's looks: with SpriteSwap its image shows the pressed sprite from press to release
// (or to the drag that takes the press over) and its own sprite otherwise; disabled, it keeps
// its own sprite and takes the disabled tint.

#include "tests/engine/ui/UiTestSupport.h"

#include "support/TestSprites.h"

using namespace engine;
using namespace ostra_test;

namespace {

class ButtonLookTest : public UiWorld {};

TEST_F(ButtonLookTest, SpriteSwapShowsThePressedSpriteWhileHeld) {
    auto normal = MakeQuadrantSprite();
    auto pressed = MakeQuadrantSprite();
    Canvas* c = MakeCanvas("Canvas");
    int clicks = 0;
    Button* b = MakeButton(c, "Pause", {100, 100, 100, 100}, &clicks);
    auto* img = b->GetComponent<Image>();
    img->sprite = normal.get();
    b->transition = Selectable::Transition::SpriteSwap;
    b->pressedSprite = pressed.get();
    Frame();
    EXPECT_EQ(img->sprite, normal.get());
    Down({150, 150});
    EXPECT_EQ(img->sprite, pressed.get()) << "held";
    EXPECT_EQ(img->drawColor(), img->color) << "no tint while pressed";
    Up({150, 150});
    EXPECT_EQ(img->sprite, normal.get()) << "released";
    EXPECT_EQ(clicks, 1);

    Down({150, 150});
    b->interactable = false;  // turned off while held
    Frame();
    EXPECT_EQ(img->sprite, normal.get()) << "an unusable button shows its own sprite";
    EXPECT_NE(img->drawColor(), img->color) << "with the disabled tint";
    Up({150, 150});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
