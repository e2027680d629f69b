#pragma once
// A UI world for tests: a root canvas covering the 720 x 1280 screen at scale 1, boxes placed
// by their screen rectangle, and scripted pointer input through the real input service.

#include "support/EngineFixture.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace ostra_test {

class UiWorld : public EngineFixture {
protected:
    UiWorld() {
        engine::Screen::Reset();
        input = static_cast<engine::ScriptedInput*>(
            &engine::Input::Service().AddSource(std::make_unique<engine::ScriptedInput>()));
    }
    ~UiWorld() override { engine::Screen::Reset(); }

    /// A root canvas with that sort order.
    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    /// An object under `parent` covering the screen rectangle (x, y, w, h) when the parent
    /// covers the screen from its bottom-left corner.
    engine::RectTransform* Box(engine::Component* parent, const std::string& name, engine::Rect r) {
        auto* go = engine::GameObject::Create(name, parent->transform());
        auto* rt = engine::RectTransform::Of(go);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({r.x, r.y});
        rt->SetSizeDelta({r.width, r.height});
        return rt;
    }
    engine::Image* ImageBox(engine::Component* parent, const std::string& name, engine::Rect r,
                            engine::Color color = engine::Color::white()) {
        auto* img = Box(parent, name, r)->gameObject()->AddComponent<engine::Image>();
        img->color = color;
        return img;
    }
    /// A button with an image; `clicks` counts its clicks.
    engine::Button* MakeButton(engine::Component* parent, const std::string& name, engine::Rect r,
                               int* clicks) {
        auto* img = ImageBox(parent, name, r);
        auto* b = img->gameObject()->AddComponent<engine::Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Down(engine::Vector2 p, int id = -1) {
        input->PointerDown(p, id);
        Frame();
    }
    void MoveTo(engine::Vector2 p, int id = -1) {
        input->PointerMove(p, id);
        Frame();
    }
    void Up(engine::Vector2 p, int id = -1) {
        input->PointerUp(p, id);
        Frame();
    }
    void Tap(engine::Vector2 p) {
        Down(p);
        Up(p);
    }

    engine::ScriptedInput* input = nullptr;
};

}  // namespace ostra_test
