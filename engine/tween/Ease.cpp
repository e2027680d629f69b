/*
 * Settles out-of-range and NaN progress first, so each curve formula only sees t strictly between
 * 0 and 1.
 */
#include "engine/tween/Ease.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::OutBack: {
            // The customary overshoot of about 10 %.
            constexpr float c1 = 1.70158f;
            // With c1 + 1 the curve starts at 0: u = -1 gives 1 - c3 + c1 = 0. Halfway, at u =
            // -0.5, it is already at about 1.09.
            constexpr float c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace engine
