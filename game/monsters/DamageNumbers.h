#pragma once
// The battle screen's damage numbers: the numbers in flight and a stack of free ones, copies of
// "UI/Damage" under the battle world's root. At most MaxInFlight fly at once; a hit beyond that
// takes the oldest number in flight. Every number is moved and faded in one loop per frame.
// The battle screen owns one and hands its ShowDamage to it.

#include "game/monsters/IDamageView.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace ostra {

class DamageText;

class DamageNumbers : public engine::Component, public IDamageView {
    OSTRA_COMPONENT(DamageNumbers, engine::Component)
public:
    static constexpr int MaxInFlight = 512;

    /// Places a number (free, new, or the oldest in flight) at `position` and shows `damage`.
    void ShowDamage(int damage, engine::Vector3 position) override;
    /// Takes a number back into the free stack (by its place in the list: no search).
    void Despawn(DamageText* text);
    /// Makes free numbers until `count` exist (free and in flight), so a battle's first hits
    /// copy nothing; a holder that has them already makes none.
    void Prewarm(int count);
    int InFlightCount() const { return inFlight_; }
    /// Every number this holder made.
    int MadeCount() const { return inFlight_ + static_cast<int>(free_.size()); }
    int FreeCount() const { return static_cast<int>(free_.size()); }

    void Update() override;

private:
    DamageText* Make();

    std::vector<DamageText*> inUse_;  // oldest first; a despawned number leaves a null hole
    std::vector<DamageText*> free_;
    int inFlight_ = 0;
};

}  // namespace ostra
