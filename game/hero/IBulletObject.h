#pragma once
// One carried weapon's stats as the hero side uses them: its kind, its one-time set-up and the
// weapon rate modifiers the talents call. The weapon model's BulletObject (game/weapons)
// implements it; the hero never names the weapon classes, so the weapons build on the hero and
// not the reverse. Callers that need the rest of the weapon's numbers (awards, projectiles) are
// weapon-side code and reach them through BulletObject itself.

#include "game/data/BulletType.h"

#include <string_view>

namespace ostra {

class IBulletObject {
public:
    virtual ~IBulletObject() = default;

    /// The weapon kind.
    virtual BulletType Type() const = 0;
    /// The weapon's level in the battle: 1, and one more for every award taken for this weapon.
    virtual int Level() const { return 1; }
    /// Counts one award taken for this weapon (what Level() reports).
    virtual void NoteUpgrade() {}
    /// Called once right after construction.
    virtual void Init() = 0;
    /// Adds to the weapon's own firing-interval reduction (cdRate).
    virtual void AddCd(float value) = 0;
    /// Adds to the weapon's own projectile speed bonus (speedRate).
    virtual void AddSpeedRate(float value) = 0;
    /// Adds to the weapon's own damage bonus (damageRate).
    virtual void AddDamageRate(float value) = 0;
    /// Adds to the weapon's own size bonus (scaleRate).
    virtual void AddScaleRate(float value) = 0;
    /// Adds to the weapon's own status-effect bonus (buffRate).
    virtual void AddBuffRate(float value) = 0;
    /// The integer stat named like its weapon-record column ("trackCount", "hurtCount"...), for
    /// the battle screen's test inputs; false (value untouched) when the weapon has none.
    virtual bool GetIntField(std::string_view field, int& value) const {
        (void)field;
        (void)value;
        return false;
    }
    /// Sets that stat; false when the weapon has none.
    virtual bool SetIntField(std::string_view field, int value) {
        (void)field;
        (void)value;
        return false;
    }
};

}  // namespace ostra
