#pragma once
// Small helpers the battle code shares: the red flash and the fade of a monster's sprites, timers
// on real time, and a few geometry answers for the weapons. No state.
//
// The flash and fade sequences are tied to their renderer (they die with it) and are discarded
// when done, so the number of live tweens returns to where it was once they have run.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {
class SpriteRenderer;
}

namespace ostra {

class OstraHelper {
public:
    /// Tints `renderer` with FlashColor's red, green and blue (its alpha kept); ResetCallBack
    /// after FlashTime real seconds.
    static engine::Tween FlashColor(engine::SpriteRenderer* renderer, engine::Color FlashColor,
                                    float FlashTime, std::function<void()> ResetCallBack);
    /// Fades `renderer` to alpha 0 over EvanishTime real seconds, then calls Func.
    static engine::Tween Evanish(engine::SpriteRenderer* renderer, float EvanishTime,
                                 std::function<void()> Func);
    /// Calls Func after DelyTime real seconds (also while the game is paused).
    static engine::Tween DelayTimer(float DelyTime, std::function<void()> Func,
                                    const engine::Object* link = nullptr);
    /// Calls action (if any) after delay real seconds, counted in whole milliseconds.
    static void StartTimmer(float delay, std::function<void()> action);
    /// The direction of `v` in degrees, counter-clockwise from +x, in [0, 360); 0 for the zero
    /// vector.
    static float GetAngleByVector(engine::Vector2 v);
    /// `v` turned a quarter turn clockwise.
    static engine::Vector2 GetVerticalVector2(engine::Vector2 v) { return {v.y, -v.x}; }
    /// Boss ids are 1000 and above.
    static bool IsEliteMonster(int monsterId) { return monsterId >= 1000; }
    /// The health bar's fill: hp / maxHp as floats, 0 for a maximum of 0 or less, within 0..1.
    static float HealthFraction(int hp, int maxHp);
};

}  // namespace ostra
