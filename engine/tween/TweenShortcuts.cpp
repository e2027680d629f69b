// Tweens of the presentation components: colours and alphas of world sprites and texts, UI
// graphics and canvas groups, and the fill of UI images. Kept apart from the tween core so
// the core does not depend on render or UI.

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

void StoreColor(const Color& c, float* out) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}
Color LoadColor(const float* v) { return {v[0], v[1], v[2], v[3]}; }

// Colour (all four channels) and alpha (the fourth only, so that a tint set meanwhile, a hit
// flash say, survives the fade) of any component with a public `color`.
template <class T>
const detail::TweenProperty kColorOf{
    4, [](Object& o, float* out) { StoreColor(static_cast<T&>(o).color, out); },
    [](Object& o, const float* v) { static_cast<T&>(o).color = LoadColor(v); }};
template <class T>
const detail::TweenProperty kAlphaOf{1, [](Object& o, float* out) { out[0] = static_cast<T&>(o).color.a; },
                                     [](Object& o, const float* v) { static_cast<T&>(o).color.a = v[0]; }};

const detail::TweenProperty kGroupAlpha{
    1, [](Object& o, float* out) { out[0] = static_cast<CanvasGroup&>(o).alpha; },
    [](Object& o, const float* v) { static_cast<CanvasGroup&>(o).alpha = v[0]; }};
const detail::TweenProperty kFillAmount{
    1, [](Object& o, float* out) { out[0] = static_cast<Image&>(o).fillAmount; },
    [](Object& o, const float* v) { static_cast<Image&>(o).fillAmount = v[0]; }};

template <class T>
Tween ColorTween(T* target, Color end, float duration, const char* what) {
    float v[4];
    StoreColor(end, v);
    return detail::MakePropertyTween(target, &kColorOf<T>, v, duration, what);
}
template <class T>
Tween AlphaTween(T* target, float end, float duration, const char* what) {
    return detail::MakePropertyTween(target, &kAlphaOf<T>, &end, duration, what);
}

}  // namespace

Tween Tween::DOColor(SpriteRenderer* target, Color endValue, float duration) {
    return ColorTween(target, endValue, duration, "DOColor");
}
Tween Tween::DOFade(SpriteRenderer* target, float endAlpha, float duration) {
    return AlphaTween(target, endAlpha, duration, "DOFade");
}
Tween Tween::DOColor(TextMesh* target, Color endValue, float duration) {
    return ColorTween(target, endValue, duration, "DOColor");
}
Tween Tween::DOFade(TextMesh* target, float endAlpha, float duration) {
    return AlphaTween(target, endAlpha, duration, "DOFade");
}
Tween Tween::DOColor(Graphic* target, Color endValue, float duration) {
    return ColorTween(target, endValue, duration, "DOColor");
}
Tween Tween::DOFade(Graphic* target, float endAlpha, float duration) {
    return AlphaTween(target, endAlpha, duration, "DOFade");
}
Tween Tween::DOFade(CanvasGroup* target, float endAlpha, float duration) {
    return detail::MakePropertyTween(target, &kGroupAlpha, &endAlpha, duration, "DOFade");
}
Tween Tween::DOFillAmount(Image* target, float endValue, float duration) {
    return detail::MakePropertyTween(target, &kFillAmount, &endValue, duration, "DOFillAmount");
}

}  // namespace engine
