#pragma once
// The battle screen ("OstraGameUI") as the hero's damage handling calls it: the screen's
// component implements this, and the hero finds it on the component the screen stack answers.

namespace ostra {

class IRoleHurtView {
public:
    virtual ~IRoleHurtView() = default;
    /// The hurt flash: `damage` taken with `CurHp` hit points before the hit.
    virtual void ShowRoleHurt(float damage, float CurHp) = 0;
};

}  // namespace ostra
