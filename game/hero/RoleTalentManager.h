#pragma once
// The talent of each hero kind: a fixed bonus applied once per battle set-up, after the base
// values, star bonuses and starting weapon are in place. Talents are program, not data. One
// operation per kind, named "Talent_" + the kind's name; AddRoleTalent picks the one of the
// hero's kind from a table. A talent that changes a weapon does nothing when the hero does not
// carry that weapon.

#include "game/data/RoleType.h"

namespace ostra {

class RoleData;

class RoleTalentManager {
public:
    /// Talents of `owner`, the record that holds this manager.
    explicit RoleTalentManager(ostra::RoleData& owner) : owner_(owner) {}

    /// The hero's numbers the talents change.
    ostra::RoleData& RoleData() const { return owner_; }

    /// Applies the talent of RoleData().type; nothing for a value that names no kind.
    void AddRoleTalent();

    void Talent_Warrior();
    void Talent_Mage();
    void Talent_FrostKing();
    void Talent_Alchemist();
    void Talent_Captain();
    void Talent_Archer();
    void Talent_BlackWizard();
    void Talent_FearLord();
    void Talent_Raymen();
    void Talent_DevilMask();

private:
    ostra::RoleData& owner_;
};

}  // namespace ostra
