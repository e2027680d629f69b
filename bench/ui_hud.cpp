// One frame of a battle HUD on the null backend: a 720 x 1280 canvas of about 300 elements
// (a top bar with a health bar and counters, a column of quest rows in a vertical group, a
// skill bar of buttons in a horizontal group, a 4 x 6 grid of item slots, a masked scroll list
// and floating labels), laid out, listed and drawn each frame with nothing changing. The
// frame's cost is the UI pass's walk: component look-ups and rectangles. "allocs/frame" counts
// heap allocations in the measured frames; a steady frame should make none.
//
// The look-up cases time GameObject::GetComponent on an object whose components are
// Transform, RectTransform, Image, Button: by exact type (the third component), by a base type,
// through an interface, and a miss.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <string>

namespace {
using namespace engine;

struct Hud {
    Engine engine;
    int elements = 0;
    GameObject* probe = nullptr;  // Transform, RectTransform, Image, Button

    RectTransform* Element(Transform* parent, const char* name, Vector2 aMin, Vector2 aMax, Vector2 pivot,
                           Vector2 pos, Vector2 size) {
        auto* go = GameObject::Create(name, parent);
        auto* rt = RectTransform::Of(go);
        rt->SetAnchorMin(aMin);
        rt->SetAnchorMax(aMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        ++elements;
        return rt;
    }
    RectTransform* Box(Transform* parent, const char* name, Vector2 size) {
        return Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
    }
    Image* ImageIn(Transform* parent, const char* name, Vector2 size, Color color = Color::white()) {
        auto* img = Box(parent, name, size)->gameObject()->AddComponent<Image>();
        img->color = color;
        return img;
    }
    Text* TextIn(Transform* parent, const char* name, Vector2 size, const std::string& s, int fontSize = 18) {
        auto* t = Box(parent, name, size)->gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        t->raycastTarget = false;
        return t;
    }
    Button* ButtonIn(Transform* parent, const char* name, Vector2 size, const std::string& label) {
        auto* img = ImageIn(parent, name, size, Color(0.3f, 0.3f, 0.4f, 1));
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([] {});
        auto* t = TextIn(img->transform(), "Label", size, label, 16);
        t->alignment = TextAnchor::MiddleCenter;
        return b;
    }

    Hud() {
        RenderService::Current().Attach(std::make_unique<NullRenderer>());
        Screen::Reset();
        auto* canvasGo = GameObject::Create("HUD");
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>();
        Transform* root = canvasGo->transform();
        ++elements;

        // Top bar: portrait, a health bar (back, fill, text), gold and kill counters, a timer.
        RectTransform* top = Element(root, "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120});
        auto* topRow = top->gameObject()->AddComponent<HorizontalLayoutGroup>();
        topRow->spacing = 8;
        topRow->childForceExpandWidth = false;
        ImageIn(top->transform(), "Portrait", {100, 100});
        RectTransform* hp =
            ImageIn(top->transform(), "HealthBack", {300, 40}, Color(0.2f, 0, 0, 1))->rectTransform();
        auto* fill = ImageIn(hp->transform(), "HealthFill", {300, 40}, Color(0.9f, 0.1f, 0.1f, 1));
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->fillAmount = 0.7f;
        TextIn(hp->transform(), "HealthText", {300, 40}, "700 / 1000");
        for (const char* counter : {"Gold", "Kills", "Timer"}) {
            RectTransform* c = Box(top->transform(), counter, {90, 60});
            ImageIn(c->transform(), "Icon", {32, 32});
            TextIn(c->transform(), "Value", {60, 32}, "12345");
        }

        // Quest column: 12 rows of icon, title, progress text and a small progress bar.
        RectTransform* quests = Element(root, "Quests", {0, 1}, {0, 1}, {0, 1}, {10, -140}, {260, 600});
        auto* column = quests->gameObject()->AddComponent<VerticalLayoutGroup>();
        column->spacing = 4;
        column->childForceExpandHeight = false;
        for (int i = 0; i < 12; ++i) {
            RectTransform* row =
                ImageIn(quests->transform(), "Quest", {260, 46}, Color(0, 0, 0, 0.5f))->rectTransform();
            ImageIn(row->transform(), "Icon", {36, 36});
            TextIn(row->transform(), "Title", {160, 20}, "Slay the horde " + std::to_string(i), 14);
            TextIn(row->transform(), "Progress", {60, 20}, std::to_string(i * 7) + "/100", 14);
            RectTransform* bar =
                ImageIn(row->transform(), "Bar", {200, 6}, Color(0.2f, 0.2f, 0.2f, 1))->rectTransform();
            ImageIn(bar->transform(), "Fill", {120, 6}, Color(0.9f, 0.8f, 0.1f, 1));
        }

        // Skill bar: 6 buttons with a cooldown overlay and a level badge.
        RectTransform* skills = Element(root, "Skills", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {660, 110});
        auto* skillRow = skills->gameObject()->AddComponent<HorizontalLayoutGroup>();
        skillRow->spacing = 10;
        for (int i = 0; i < 6; ++i) {
            Button* b = ButtonIn(skills->transform(), "Skill", {100, 100}, "Skill");
            auto* cd = ImageIn(b->transform(), "Cooldown", {100, 100}, Color(0, 0, 0, 0.6f));
            cd->type = Image::Type::Filled;
            cd->fillAmount = 0.25f * static_cast<float>(i % 4);
            cd->raycastTarget = false;
            RectTransform* badge = ImageIn(b->transform(), "Badge", {30, 30})->rectTransform();
            TextIn(badge->transform(), "Level", {30, 30}, std::to_string(i + 1), 14);
            if (i == 0) probe = b->gameObject();
        }

        // Inventory: a 4 x 6 grid of slots with an item, a count and a frame, under a group.
        RectTransform* bag = Element(root, "Bag", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {300, 450});
        bag->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.9f;
        auto* grid = bag->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {70, 70};
        grid->spacing = {4, 4};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 4;
        for (int i = 0; i < 24; ++i) {
            RectTransform* slot =
                ImageIn(bag->transform(), "Slot", {70, 70}, Color(0.1f, 0.1f, 0.1f, 0.8f))->rectTransform();
            ImageIn(slot->transform(), "Item", {56, 56});
            TextIn(slot->transform(), "Count", {30, 20}, std::to_string(i + 1), 12);
        }

        // Kill feed: a masked list of 20 entries in a vertical group.
        RectTransform* feed = Element(root, "Feed", {0, 0}, {0, 0}, {0, 0}, {10, 160}, {280, 300});
        feed->gameObject()->AddComponent<RectMask2D>();
        RectTransform* content =
            Element(feed->transform(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 600});
        auto* feedColumn = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        feedColumn->childForceExpandHeight = false;
        for (int i = 0; i < 20; ++i) {
            RectTransform* entry = Box(content->transform(), "Entry", {280, 28});
            entry->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 28;
            ImageIn(entry->transform(), "Icon", {24, 24});
            TextIn(entry->transform(), "Line", {240, 24}, "Hero slew a goblin", 14);
        }

        // Floating labels over the field (damage numbers, names), fill the count to 300.
        RectTransform* labels = Element(root, "Labels", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        for (int i = 0; elements < 300; ++i) {
            Text* t = TextIn(labels->transform(), "Damage", {80, 30}, std::to_string(100 + i * 13), 20);
            t->rectTransform()->SetAnchoredPosition(
                {static_cast<float>((i * 97) % 600 - 300), static_cast<float>((i * 61) % 900 - 450)});
        }
        // Warm up: components start, texts are laid out, lists reach their sizes.
        for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
    }
};

void BM_HudFrame_300Elements(benchmark::State& state) {
    if (!Font::Default()) {
        state.SkipWithError("no default font");
        return;
    }
    Hud hud;
    long before = ostra_bench::AllocationCount();
    for (auto _ : state) hud.engine.RunFrame(1.0f / 60);
    const double frames = static_cast<double>(state.iterations());
    state.counters["elements"] = hud.elements;
    state.counters["draw items"] = static_cast<double>(UiSystem::Get().drawList().size());
    const double allocs = static_cast<double>(ostra_bench::AllocationCount() - before);
    state.counters["allocs/frame"] = benchmark::Counter(allocs / frames);
}
BENCHMARK(BM_HudFrame_300Elements)->Unit(benchmark::kMicrosecond);

// The layout pass alone (what RunFrame's UI hook does), without the rest of the frame.
void BM_HudLayoutPass_300Elements(benchmark::State& state) {
    if (!Font::Default()) {
        state.SkipWithError("no default font");
        return;
    }
    Hud hud;
    UiSystem& ui = UiSystem::Get();
    long before = ostra_bench::AllocationCount();
    for (auto _ : state) ui.UpdateLayout();
    const double passes = static_cast<double>(state.iterations());
    const double allocs = static_cast<double>(ostra_bench::AllocationCount() - before);
    state.counters["allocs/pass"] = benchmark::Counter(allocs / passes);
}
BENCHMARK(BM_HudLayoutPass_300Elements)->Unit(benchmark::kMicrosecond);

template <class T>
void LookUp(benchmark::State& state) {
    Hud hud;
    const GameObject* go = hud.probe;
    for (auto _ : state) {
        benchmark::DoNotOptimize(go);
        T* found = go->GetComponent<T>();
        benchmark::DoNotOptimize(found);
    }
}

// Image is the third component: exact type.
void BM_GetComponent_Third(benchmark::State& state) { LookUp<Image>(state); }
BENCHMARK(BM_GetComponent_Third);
// Graphic: a base of the third component.
void BM_GetComponent_BaseOfThird(benchmark::State& state) { LookUp<Graphic>(state); }
BENCHMARK(BM_GetComponent_BaseOfThird);
// IPointerClickHandler: an interface of the fourth component (Button).
void BM_GetComponent_Interface(benchmark::State& state) { LookUp<IPointerClickHandler>(state); }
BENCHMARK(BM_GetComponent_Interface);
// A type the object does not have: every component is tested.
void BM_GetComponent_Miss(benchmark::State& state) { LookUp<LayoutElement>(state); }
BENCHMARK(BM_GetComponent_Miss);

}  // namespace

BENCHMARK_MAIN();
