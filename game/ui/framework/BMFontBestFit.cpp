/*
 * Sets a text's font size so that its measured content fills its rectangle, within the configured
 * limits. OnEnable hooks Refit to the text's dirty-vertices callback, so later changes to the text
 * lead to a new fit, and OnDestroy removes the hook.
 */
#include "game/ui/framework/BMFontBestFit.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostra {

void BMFontBestFit::Reflect(engine::FieldTable<BMFontBestFit>& t) {
    t.Field("minFontSize", &BMFontBestFit::minFontSize)
        .Field("maxFontSize", &BMFontBestFit::maxFontSize)
        .Field("textCom", &BMFontBestFit::textCom);
}

void BMFontBestFit::OnEnable() {
    if (!textCom) textCom = GetComponent<engine::Text>();
    // Enabling again with the same text must not add a second callback.
    if (textCom && registeredOn_.Get() != textCom.Get()) {
        registeredOn_ = textCom;
        callbackId_ = textCom->RegisterDirtyVerticesCallback([this] { Refit(); });
    }
    Refit();
}

void BMFontBestFit::OnDestroy() {
    if (registeredOn_) registeredOn_->UnregisterDirtyVerticesCallback(callbackId_);
}

void BMFontBestFit::Refit() {
    if (fitting_) return;  // the relayout our own size change causes
    if (!textCom) textCom = GetComponent<engine::Text>();
    engine::Text* text = textCom.Get();
    if (!text || text->text.empty()) return;
    float fs = text->fontSize < 2 ? 1.0f : static_cast<float>(text->fontSize);
    float lineHeight = text->fontLineHeight();
    float base = static_cast<float>(text->fontBaseSize());
    float w = text->preferredWidth();
    float n = static_cast<float>(std::max(1, text->lineCount()));
    engine::Rect r = engine::RectTransform::Of(text->gameObject())->rect();
    // Example: rect 150 by 50, base 32, width 160, line height 40, one line, size 20. The text
    // then takes 160/32*20 = 100 by 40/32*20 = 25, the ratios are 1.5 and 2, and the smaller gives
    // 1.5*20 = 30.
    float byWidth = r.width / (w / base * fs);
    float byHeight = r.height / (lineHeight * n / base * fs);
    float fit = std::floor(std::min(byWidth, byHeight) * fs);
    // Zero measures can make the result infinite or NaN, which no int can hold; the size then
    // stays as it is.
    if (!std::isfinite(fit)) return;
    if (minFontSize <= 0) minFontSize = 1;
    // A maximum below the minimum means no upper limit, which also keeps the bounds in the order
    // std::clamp requires. The clamp uses double because float cannot hold the largest int
    // exactly.
    int maxSize = maxFontSize < minFontSize ? std::numeric_limits<int>::max() : maxFontSize;
    double clamped =
        std::clamp(static_cast<double>(fit), static_cast<double>(minFontSize), static_cast<double>(maxSize));
    int size = static_cast<int>(clamped);
    if (size == text->fontSize) return;
    fitting_ = true;
    text->fontSize = size;
    text->SetVerticesDirty();
    text->Rebuild();
    fitting_ = false;
}

}  // namespace ostra
