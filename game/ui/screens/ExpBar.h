#pragma once
// The experience bar: the hero's progress from its level's threshold to the next one's, as a
// filled image. The fill eases to a new target over 0.5 s on real time; one easing runs at a
// time and a new target takes over from where the fill is, so a steady bar costs a comparison.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace ostra {

class ExpBar : public engine::Component {
    OSTRA_COMPONENT(ExpBar, engine::Component)
public:
    static constexpr float TweenTime = 0.5f;

    static void Reflect(engine::FieldTable<ExpBar>& t);
    void OnEnable() override;
    void Update() override;

    /// (exp - low) / (high - low) clamped to 0..1; 1 when the span is 0 or less or not a number.
    static float Fill(float exp, float low, float high);
    /// The fill for the hero now: 1 when a level-up record it needs is missing.
    static float TargetFill();

    engine::Ref<engine::Image> expImg;

private:
    float target_ = -1;
    float from_ = 0;
    float elapsed_ = TweenTime;
};

}  // namespace ostra
