// Screens are templates: UI components must read from prefab JSON (sprites by atlas path,
// references inside the tree, padding) and work in a copy with their references remapped.

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using namespace ostra_test;

namespace {

class UiPrefabTest : public UiWorld {};

TEST_F(UiPrefabTest, ScreenTemplateLoadsAndItsCopyWorks) {
    LogCapture log;
    // The "content" path starts below the template's root, not at the object holding the
    // ScrollRect: "List/Content" is found from Shop although the ScrollRect sits on List itself.
    // The padding gives only two of its four sides, and the label turns off raycastTarget because
    // it covers the whole button.
    auto tmpl = Prefab::ParseTemplate(R"({
      "name": "Shop",
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "Canvas", "overrideSorting": true, "sortingOrder": 300}],
      "children": [
        {"name": "List",
         "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                         "anchoredPosition": [100, 100], "sizeDelta": [400, 300]},
                        {"type": "Image", "sprite": "Textures/UI/Panel", "color": [1, 1, 1, 0.5]},
                        {"type": "RectMask2D"},
                        {"type": "ScrollRect", "content": "List/Content", "horizontal": false}],
         "children": [
           {"name": "Content",
            "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
            "pivot": [0.5, 1],
                            "sizeDelta": [0, 600]},
                           {"type": "VerticalLayoutGroup", "padding": {"top": 10, "left": 5}, "spacing": 4,
                            "childControlWidth": true, "childForceExpandHeight": false}],
            "children": [
              {"name": "Buy",
               "components": [{"type": "RectTransform", "sizeDelta": [0, 80]},
                              {"type": "Image", "sprite": "Textures/UI/Button"},
                              {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}],
               "children": [{"name": "Label",
                             "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                             "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                            {"type": "Text", "text": "抽取", "fontSize": 32, "alignment": 4,
                                             "raycastTarget": false}]}]}]}]}]
    })",
                                      "UI/Shop.prefab.json");
    ASSERT_NE(tmpl, nullptr);
    // The capture starts before parsing, so an error logged for any component or field in the
    // template fails here.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    Canvas* root = MakeCanvas("Root");
    GameObject* shop = Instantiate(tmpl.get(), root->transform());
    auto* scroll = shop->GetComponentInChildren<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The reference points into the copy, not the template.
    ASSERT_NE(scroll->content.Get(), nullptr);
    // Comparing with the copy's own List tells the two trees apart: a reference left in the
    // template would have the template's List as its parent.
    EXPECT_EQ(scroll->content->gameObject()->parentObject(), scroll->gameObject());
    // Unlike references inside the tree, a sprite is shared: the copy must hold the same object
    // that a lookup by path returns.
    EXPECT_EQ(scroll->GetComponent<Image>()->sprite, Sprite::Find("Textures/UI/Panel"));
    auto* group = shop->GetComponentInChildren<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. The two sides missing from the JSON stay zero.
    EXPECT_EQ(group->padding, (RectOffset{5, 0, 10, 0}));
    // The number 4 in the JSON is read as MiddleCenter.
    EXPECT_EQ(shop->GetComponentInChildren<Text>()->alignment, TextAnchor::MiddleCenter);

    auto* buy = shop->GetComponentInChildren<Button>();
    int clicks = 0;
    buy->onClick.AddListener([&] { ++clicks; });
    // The button fills the list's width below the 10 px top padding: screen y 310..390.
    Tap({300, 350});
    EXPECT_EQ(clicks, 1);
    Vector3 corners[4];
    buy->GetComponent<RectTransform>()->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right. The left edge is 100 + 5 of padding;
    // the right edge has no padding and stays at List's 500.
    EXPECT_EQ(corners[0].xy(), (Vector2{105, 310}));
    EXPECT_EQ(corners[2].xy(), (Vector2{500, 390}));
}

}  // namespace
