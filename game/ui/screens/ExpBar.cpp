/*
 * Compares the hero's level and experience with the shown target on each update, so nothing has to
 * notify the bar of a change. A new target restarts the easing from the fill on screen.
 */
#include "game/ui/screens/ExpBar.h"

#include "game/data/RoleLevelUpTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/persist/DataMng.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace ostra {

void ExpBar::Reflect(engine::FieldTable<ExpBar>& t) { t.Field("expImg", &ExpBar::expImg); }

void ExpBar::OnEnable() {
    // A bar shown again starts at its value, not easing from the last battle's.
    target_ = TargetFill();
    // An elapsed time equal to TweenTime means that no easing is running.
    elapsed_ = TweenTime;
    if (expImg) expImg->fillAmount = target_;
}

float ExpBar::Fill(float exp, float low, float high) {
    const float span = high - low;
    // Written as a negated test so that NaN also gives a full bar. In the normal case Fill(150,
    // 100, 300) is 50 / 200 = 0.25.
    if (!(span > 0) || !std::isfinite(span)) return 1;
    const float f = (exp - low) / span;
    return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 1;
}

float ExpBar::TargetFill() {
    TemplateManager* templates = TemplateManager::Instance();
    RoleLevelUpTemplate* table = templates ? templates->GetTemp<RoleLevelUpTemplate>() : nullptr;
    if (!table) return 1;
    const RoleData& hero = DataMng::Instance()->RoleData;
    // The record of the level before holds the threshold where this level began: level 3 runs from
    // record 2 to record 3.
    const RoleLevelUpInfo* low = table->GetRoleLevelUpInfo(hero.level - 1);
    const RoleLevelUpInfo* high = table->GetRoleLevelUpInfo(hero.level);
    if (!low || !high) return 1;
    return Fill(static_cast<float>(hero.exp), static_cast<float>(low->needExp()),
                static_cast<float>(high->needExp()));
}

void ExpBar::Update() {
    engine::Image* img = expImg.Get();
    if (!img) return;
    const float target = TargetFill();
    if (target != target_) {
        from_ = img->fillAmount;
        target_ = target;
        elapsed_ = 0;
    }
    if (elapsed_ >= TweenTime) return;
    elapsed_ = std::min(TweenTime, elapsed_ + engine::Time::unscaledDeltaTime());
    const float k = elapsed_ / TweenTime;
    // Starts fast and slows to a stop: after 0.25 s k is 0.5 and the fill has gone 0.75 of the
    // way, from 0.2 to 0.5 when the target is 0.6.
    img->fillAmount = from_ + (target_ - from_) * k * (2 - k);
}

}  // namespace ostra
