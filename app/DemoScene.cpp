/*
 * Builds a small showcase scene in code and counts what happens in it. BuildDemoScene clears the
 * shared counters, then creates the world objects and the canvas; from there the components
 * defined here move, spawn and remove objects in their own update calls. The spawner, the expiring
 * copies and the button's listener each raise one counter, which callers read through demoStats.
 * demoButtonX and demoButtonY repeat the button's layout as window pixels, so they depend on how
 * the canvas scales.
 */
#include "DemoScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <memory>
#include <string>

namespace ostra_app {
using namespace engine;

namespace {
DemoStats g_stats;
// The layout and demoButtonY both use this value, so moving the button moves the scripted tap with
// it.
constexpr float kButtonY = 150;  // reference pixels from the bottom

// Gives null, after a logged warning, when either the atlas or the frame is missing. Callers store
// the result in a sprite field as it comes, so a missing picture does not stop the scene from
// being built.
Sprite* FrameOf(const char* atlas, const char* frame) {
    auto* a = Resources::Load<Atlas>(std::string("Textures/") + atlas);
    Sprite* s = a ? a->GetSprite(frame) : nullptr;
    if (!s) Log::Warning(std::string("demo: no sprite ") + atlas + "/" + frame);
    return s;
}

// Walks the hero back and forth, facing where it goes.
class Walker : public Component {
    OSTRA_COMPONENT(Walker, Component)
public:
    float speed = 1.5f;
    float range = 2.5f;
    float dir = 1;
    void Update() override {
        Vector3 p = transform()->position();
        p.x += dir * speed * Time::deltaTime();
        // The direction is taken from the side the hero is on, not flipped. After a long frame
        // that ends at x = 2.6 it becomes -1, and it stays -1 at 2.575 on the next short frame,
        // where a plain flip would send the hero outward again.
        if (std::fabs(p.x) > range) dir = p.x > 0 ? -1.0f : 1.0f;
        transform()->SetPosition(p);
        if (auto* sr = GetComponent<SpriteRenderer>()) sr->flipX = dir < 0;
    }
};

// Circles around its parent.
class Orbiter : public Component {
    OSTRA_COMPONENT(Orbiter, Component)
public:
    float radius = 2;
    float speed = 120;  // degrees per second
    float phase = 0;
    static void Reflect(FieldTable<Orbiter>& t) {
        t.Field("radius", &Orbiter::radius).Field("speed", &Orbiter::speed).Field("phase", &Orbiter::phase);
    }
    void Update() override {
        phase += speed * Time::deltaTime();
        float a = phase * kDeg2Rad;
        // A local position, so the circle follows the parent as it moves. Phase 0 is at (radius,
        // 0) and phase 90 at (0, radius): a positive speed turns counter-clockwise, a negative one
        // clockwise.
        transform()->SetLocalPosition({radius * std::cos(a), radius * std::sin(a), 0});
        // Adding 90 degrees turns the object along the tangent of the circle instead of along its
        // radius.
        transform()->SetLocalEulerAngles({0, 0, phase + 90});
    }
};

// Counts down and removes its object: the spawner's copies.
class Expire : public Component {
    OSTRA_COMPONENT(Expire, Component)
public:
    float lifetime = 1;
    static void Reflect(FieldTable<Expire>& t) { t.Field("lifetime", &Expire::lifetime); }
    void FixedUpdate() override {
        lifetime -= Time::deltaTime();
        if (lifetime <= 0) {
            ++g_stats.expired;
            Destroy(gameObject());
        }
    }
};

// Drops sparkling gems at random places that fade out.
class Spawner : public Component {
    OSTRA_COMPONENT(Spawner, Component)
public:
    float interval = 0.4f;
    float timer = 0;
    std::unique_ptr<GameObject> gem;
    void Awake() override {
        gem = Prefab::ParseTemplate(R"({"name": "Gem", "components": [
            {"type": "SpriteRenderer", "sprite": "Textures/Items/ExpGemSmall", "sortingOrder": 1},
            {"type": "Expire", "lifetime": 2.5}]})",
                                    "demo gem");
    }
    void Update() override {
        timer += Time::deltaTime();
        // Catches up after a long frame: with the interval at 0.4, a timer of 0.9 drops two gems
        // and carries 0.1 over. The interval must stay above zero, or the loop would not end.
        while (gem && timer >= interval) {
            timer -= interval;
            Vector3 at{Random::Range(-4.5f, 4.5f), Random::Range(-6.0f, 3.0f), 0};
            GameObject* g = Instantiate(gem.get(), at, Quaternion::identity());
            // The fade takes 2.4 seconds against the template's lifetime of 2.5, so a gem is fully
            // transparent just before it is removed.
            if (auto* sr = g->GetComponent<SpriteRenderer>())
                Tween::DOFade(sr, 0.0f, 2.4f).SetEase(Ease::InQuad);
            ++g_stats.spawned;
        }
    }
};

// The position is relative to the parent, or to the world when there is none. A higher order draws
// in front: items use 2, bats 5, the hero 10 and the fireballs 12.
GameObject* SpriteObject(const char* name, const char* atlas, const char* frame, Vector3 at, int order,
                         Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = FrameOf(atlas, frame);
    sr->sortingOrder = order;
    return go;
}

RectTransform* UiObject(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    // Both anchors are the same point, so the rectangle does not stretch with its parent: pos is
    // an offset from that point and size is the actual size in reference pixels.
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& text, int fontSize, Color color) {
    auto* t = UiObject(name, parent, anchor, pos, size)->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    // Labels lie over other elements, such as the caption over the button; as raycast targets they
    // could take the tap meant for what is underneath.
    t->raycastTarget = false;
    return t;
}

void BuildWorld() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 10;

    GameObject* hero = SpriteObject("Hero", "Heroes", "Warrior_walk_0", {0, -2, 0}, 10);
    hero->SetTag("Player");
    auto* walk = hero->AddComponent<SpriteAnimator>();
    walk->atlas = Resources::Load<Atlas>("Textures/Heroes");
    walk->prefix = "Warrior_walk_";
    walk->fps = 8;
    walk->Refresh();
    hero->AddComponent<Walker>();
    for (int i = 0; i < 3; ++i) {
        GameObject* fb = SpriteObject("Fireball", "Bullets", "Fireball_0", {}, 12, hero->transform());
        auto* o = fb->AddComponent<Orbiter>();
        o->radius = 1.8f;
        o->phase = 120.0f * static_cast<float>(i);
    }
    GameObject* name = GameObject::Create("HeroName", hero->transform());
    name->transform()->SetLocalPosition({0, 2.4f, 0});
    auto* tm = name->AddComponent<TextMesh>();
    tm->text = "勇士 Warrior";
    tm->size = 5;
    tm->color = Color(1, 0.95f, 0.6f, 1);
    tm->sortingOrder = 20;

    GameObject* swarm = GameObject::Create("Swarm");
    swarm->transform()->SetPosition({0, -2, 0});
    for (int i = 0; i < 8; ++i) {
        GameObject* bat = SpriteObject("Bat", "Monsters", "Bat_walk_0", {}, 5, swarm->transform());
        auto* anim = bat->AddComponent<SpriteAnimator>();
        anim->atlas = Resources::Load<Atlas>("Textures/Monsters");
        anim->prefix = "Bat_walk_";
        anim->fps = 10;
        anim->Refresh();
        auto* o = bat->AddComponent<Orbiter>();
        // The radius cycles through 4.0, 4.8 and 5.6 and the speed runs from -25 to -46 degrees
        // per second, so the bats start 45 degrees apart and then drift out of step.
        o->radius = 4.0f + static_cast<float>(i % 3) * 0.8f;
        o->speed = -25.0f - static_cast<float>(i) * 3.0f;
        o->phase = 45.0f * static_cast<float>(i);
    }
    for (int i = 0; i < 5; ++i) {
        bool coin = i % 2 == 0;
        GameObject* item = SpriteObject(coin ? "Coin" : "Gem", "Items", coin ? "Coin" : "ExpGemLarge",
                                        {-3.0f + 1.5f * static_cast<float>(i), 2.2f, 0}, 2);
        // Each item rises 0.4 units and comes back, without end. The time per move grows from 0.6
        // to 1.0 seconds, which keeps the five from bobbing together.
        Tween::DOMove(item->transform(), {-3.0f + 1.5f * static_cast<float>(i), 2.6f, 0},
                      0.6f + 0.1f * static_cast<float>(i))
            .SetEase(Ease::InOutQuad)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(item);
    }
    GameObject::Create("Spawner")->AddComponent<Spawner>();
}

void BuildUi() {
    GameObject* canvasObj = GameObject::Create("DemoCanvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>()->sortingOrder = 10;
    // Scales by height alone. demoButtonY assumes the same rule, so the two have to change
    // together.
    canvasObj->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    Transform* root = canvasObj->transform();

    auto* panel =
        UiObject("Panel", root, {0.5f, 1}, {0, -130}, {640, 200})->gameObject()->AddComponent<Image>();
    panel->sprite = FrameOf("UI", "Panel");
    panel->type = Image::Type::Sliced;
    Transform* pt = panel->transform();
    Label("Title", pt, {0.5f, 0.5f}, {0, 40}, {600, 60}, "Ostra · 奥斯特拉", 44, Color::white());
    Label("Subtitle", pt, {0.5f, 0.5f}, {0, -20}, {600, 40}, "英雄幸存者 — a horde-survival demo", 26,
          Color(1, 0.9f, 0.55f, 1));
    Label("Hint", pt, {0.5f, 0.5f}, {0, -60}, {600, 36}, "引擎演示：精灵、界面、声音 / sprites, UI, sound",
          20, Color(0.8f, 0.9f, 1, 1));

    // A health bar whose fill breathes.
    auto* frame =
        UiObject("BarFrame", root, {0.5f, 0}, {0, 280}, {480, 44})->gameObject()->AddComponent<Image>();
    frame->sprite = FrameOf("UI", "BarFrame");
    frame->type = Image::Type::Sliced;
    frame->raycastTarget = false;
    auto* fill = UiObject("BarFill", frame->transform(), {0.5f, 0.5f}, {0, 0}, {456, 26})
                     ->gameObject()
                     ->AddComponent<Image>();
    fill->sprite = FrameOf("UI", "BarFillRed");
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.75f;
    fill->raycastTarget = false;
    Tween::DOFillAmount(fill, 0.2f, 2.0f)
        .SetEase(Ease::InOutCubic)
        .SetLoops(-1, LoopType::Yoyo)
        .SetLink(fill);
    Label("BarText", frame->transform(), {0.5f, 0.5f}, {0, 0}, {456, 40}, "生命 HP", 22, Color::white());

    // The button plays a sound and counts.
    auto* btnRt = UiObject("Button", root, {0.5f, 0}, {0, kButtonY}, {320, 110});
    auto* img = btnRt->gameObject()->AddComponent<Image>();
    img->sprite = FrameOf("UI", "Button");
    img->type = Image::Type::Sliced;
    auto* button = btnRt->gameObject()->AddComponent<Button>();
    Text* caption = Label("Caption", btnRt->transform(), {0.5f, 0.5f}, {0, 4}, {300, 60}, "点我 Tap me", 32,
                          Color::white());
    auto* sfx = btnRt->gameObject()->AddComponent<AudioSource>();
    // RunHeadless counts the starts of this clip and of the music by the names GetCoin and BGM3,
    // so a renamed clip needs the same change there.
    sfx->clip = Resources::Load<AudioClip>("Audio/Sound/GetCoin");
    // The listener holds references that it tests before use, so a missing caption or sound is
    // skipped; the click is counted either way.
    Ref<Text> captionRef(caption);
    Ref<AudioSource> sfxRef(sfx);
    button->onClick.AddListener([captionRef, sfxRef] {
        ++g_stats.clicks;
        if (sfxRef) sfxRef->Play();
        if (captionRef) captionRef->text = "点击 Clicks: " + std::to_string(g_stats.clicks);
    });

    GameObject* music = GameObject::Create("Music");
    auto* bgm = music->AddComponent<AudioSource>();
    bgm->clip = Resources::Load<AudioClip>("Audio/Music/BGM3");
    bgm->loop = true;
    bgm->volume = 0.6f;
    bgm->Play();
}
}  // namespace

void BuildDemoScene() {
    g_stats = {};
    BuildWorld();
    BuildUi();
}

// A live view: the values behind the reference keep changing as frames run, so copy it to keep a
// snapshot.
const DemoStats& demoStats() { return g_stats; }

float demoButtonX() { return static_cast<float>(Screen::width()) * 0.5f; }
// For example 150 at a window height of 1280, and 75 at 640.
float demoButtonY() {
    // The canvas matches the reference height, so reference pixels scale with the window height.
    return kButtonY * static_cast<float>(Screen::height()) / 1280.0f;
}

}  // namespace ostra_app
