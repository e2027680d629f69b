/*
 * Builds short tween sequences on real time and answers small numeric questions for the battle
 * code. FlashColor and StartTimmer both run on DelayTimer, while Evanish chains a fade with its
 * callback; a null renderer yields an empty tween and its callback is never called.
 */
#include "game/monsters/OstraHelper.h"

#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace ostra {

engine::Tween OstraHelper::FlashColor(engine::SpriteRenderer* renderer, engine::Color FlashColor,
                                      float FlashTime, std::function<void()> ResetCallBack) {
    if (!renderer) return {};
    // The tint is applied at once and not undone here; restoring the colour is up to
    // ResetCallBack.
    renderer->color = {FlashColor.r, FlashColor.g, FlashColor.b, renderer->color.a};
    return DelayTimer(FlashTime, std::move(ResetCallBack), renderer);
}

engine::Tween OstraHelper::Evanish(engine::SpriteRenderer* renderer, float EvanishTime,
                                   std::function<void()> Func) {
    if (!renderer) return {};
    engine::Tween seq = engine::Tween::Sequence()->Append(engine::Tween::DOFade(renderer, 0, EvanishTime));
    if (Func) seq->AppendCallback(std::move(Func));
    return seq->SetUpdate(true)->SetLink(renderer);
}

engine::Tween OstraHelper::DelayTimer(float DelyTime, std::function<void()> Func,
                                      const engine::Object* link) {
    engine::Tween seq = engine::Tween::Sequence()->AppendInterval(DelyTime);
    if (Func) seq->AppendCallback(std::move(Func));
    seq->SetUpdate(true);
    if (link) seq->SetLink(link);
    return seq;
}

void OstraHelper::StartTimmer(float delay, std::function<void()> action) {
    // The cast drops the fraction of a millisecond: a delay of 1.2345 gives 1234 ms, so the timer
    // waits 1.234 seconds.
    const float ms = static_cast<float>(static_cast<int>(delay * 1000.0f));
    DelayTimer(ms / 1000.0f, [action = std::move(action)] {
        if (action) action();
    });
}

float OstraHelper::GetAngleByVector(engine::Vector2 v) {
    if (v.x == 0 && v.y == 0) return 0;
    // atan2 answers the same as arctan(y / x) with the half turn added for x < 0, and is
    // defined for x = 0.
    float a = std::atan2(v.y, v.x) * 57.29578f;
    // Brings atan2's -180 to 180 into one positive turn: (0, -1) gives -90, then 270.
    a = std::fmod(a + 360.0f, 360.0f);
    if (!(a >= 0 && a < 360.0f)) a = 0;  // -0.0 + 360 rounds to 360 in float
    return a;
}

float OstraHelper::HealthFraction(int hp, int maxHp) {
    if (maxHp <= 0) return 0;
    // Both casts come before the division, since 30 / 40 in integers would be 0 instead of 0.75.
    // Health of -20 gives 0, and 150 of 100 gives 1.
    return std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.0f, 1.0f);
}

}  // namespace ostra
