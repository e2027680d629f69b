/*
 * Plays each message as one tween sequence that moves fade_, from which the panel's alpha follows,
 * and that ends by calling Close. A new message or a disabled screen kills the sequence.
 */
#include "game/ui/framework/TipUI.h"

#include "game/ui/framework/UIOpenEventParams.h"

#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace ostra {

void TipUI::Reflect(engine::FieldTable<TipUI>& t) {
    t.Field("ShowMsgText", &TipUI::ShowMsgText)
        .Field("ShowPanel", &TipUI::ShowPanel)
        .Field("showTime", &TipUI::showTime);
}

void TipUI::OnDisable() {
    tween.Kill(false);
    BaseUI::OnDisable();
}

void TipUI::Init(BaseEventParams* data) {
    BaseUI::Init(data);
    // A null request or one of another type gives an empty message.
    auto* request = dynamic_cast<UIOpenEventParams*>(data);
    Init(request ? request->ShowMsg : std::string());
}

void TipUI::Init(const std::string& showmsg) {
    // Without its end: the earlier toast's close must not reach this one.
    tween.Kill(false);
    if (ShowMsgText) ShowMsgText->text = showmsg;
    fade_ = 0;
    auto apply = [this] {
        if (ShowPanel) ShowPanel->alpha = std::clamp(fade_, 0.0f, 1.0f);
    };
    apply();
    auto get = [this] { return std::min(fade_, 1.0f); };
    auto set = [this, apply](float v) {
        fade_ = v;
        apply();
    };
    // showTime is the value the first fade aims at, not a duration. With 2, fade_ runs from 0 to 2
    // in 0.5 s, so the alpha is full after 0.25 s and holds through the interval. The fade out
    // reads its start through get, capped at 1, so it dims at once.
    tween = engine::Tween::Sequence()
                ->Append(engine::Tween::To(
                             gameObject(), [this] { return fade_; }, set, showTime, 0.5f)
                             ->SetEase(engine::Ease::Linear))
                ->AppendInterval(0.5f)
                ->Append(engine::Tween::To(gameObject(), get, set, 0.0f, 0.5f)->SetEase(engine::Ease::Linear))
                ->AppendCallback([this] { (void)Close(); })
                ->SetUpdate(true);
}

}  // namespace ostra
