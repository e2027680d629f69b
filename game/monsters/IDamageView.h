#pragma once
// The battle screen ("OstraGameUI") as a hurt monster calls it: the screen's component
// implements this, and the monster finds it on the component the screen stack answers.

#include "engine/core/Math.h"

namespace ostra {

class IDamageView {
public:
    virtual ~IDamageView() = default;
    /// Shows `damage` as a floating number at `position`.
    virtual void ShowDamage(int damage, engine::Vector3 position) = 0;
};

}  // namespace ostra
