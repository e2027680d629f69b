/*
 * Turns the hero's kind into its bonus: AddRoleTalent finds the kind in a table of member pointers
 * and runs the matching talent, which changes either the owner's rates or one carried weapon. The
 * rates are added to and nothing records that a talent ran, so a second call would stack them.
 */
#include "game/hero/RoleTalentManager.h"

#include "game/hero/IBulletObject.h"
#include "game/persist/RoleData.h"

#include <utility>

namespace ostra {

void RoleTalentManager::AddRoleTalent() {
    using Talent = void (RoleTalentManager::*)();
    // A new kind needs a row here as well as its method; without the row it gets no talent and no
    // message.
    static constexpr std::pair<RoleType, Talent> kTalents[] = {
        {RoleType::Warrior, &RoleTalentManager::Talent_Warrior},
        {RoleType::Mage, &RoleTalentManager::Talent_Mage},
        {RoleType::FrostKing, &RoleTalentManager::Talent_FrostKing},
        {RoleType::Alchemist, &RoleTalentManager::Talent_Alchemist},
        {RoleType::Captain, &RoleTalentManager::Talent_Captain},
        {RoleType::Archer, &RoleTalentManager::Talent_Archer},
        {RoleType::BlackWizard, &RoleTalentManager::Talent_BlackWizard},
        {RoleType::FearLord, &RoleTalentManager::Talent_FearLord},
        {RoleType::Raymen, &RoleTalentManager::Talent_Raymen},
        {RoleType::DevilMask, &RoleTalentManager::Talent_DevilMask},
    };
    for (const auto& [kind, talent] : kTalents)
        if (kind == owner_.type) return (this->*talent)();
}

void RoleTalentManager::Talent_Warrior() { owner_.expRate += 0.25f; }

void RoleTalentManager::Talent_Mage() {
    // These rates sit on the owner, so no particular weapon is needed. Starting from 1 each, they
    // become 0.8, 1.5 and 1.5.
    owner_.bCdRate += -0.2f;
    owner_.bDamageRate += 0.5f;
    owner_.bScaleRate += 0.5f;
}

void RoleTalentManager::Talent_FrostKing() {
    // The weapon has to be carried by the time this runs; one added later gets nothing from this
    // call.
    if (IBulletObject* ray = owner_.GetBullet(BulletType::FrostRay)) ray->AddBuffRate(0.5f);
}

void RoleTalentManager::Talent_Alchemist() {
    if (IBulletObject* poison = owner_.GetBullet(BulletType::Poison)) poison->AddScaleRate(0.2f);
}

void RoleTalentManager::Talent_Captain() {
    owner_.pickRate += 0.5f;
    owner_.moneyRate += 0.2f;
}

void RoleTalentManager::Talent_Archer() {
    if (IBulletObject* arrow = owner_.GetBullet(BulletType::Arrow)) {
        arrow->AddCd(-0.2f);
        arrow->AddSpeedRate(0.2f);
    }
}

// Fifty, not one half: the shadow's stretch speed is meant to jump.
void RoleTalentManager::Talent_BlackWizard() {
    if (IBulletObject* shadow = owner_.GetBullet(BulletType::BlackShadow)) shadow->AddSpeedRate(50.0f);
}

void RoleTalentManager::Talent_FearLord() {
    if (IBulletObject* eddy = owner_.GetBullet(BulletType::FearEddy)) eddy->AddScaleRate(0.5f);
}

void RoleTalentManager::Talent_Raymen() {
    // Both changes hang on the same weapon, so they apply together or not at all.
    if (IBulletObject* chain = owner_.GetBullet(BulletType::FlashChain)) {
        chain->AddDamageRate(0.5f);
        chain->AddCd(-0.2f);
    }
}

void RoleTalentManager::Talent_DevilMask() {
    if (IBulletObject* fire = owner_.GetBullet(BulletType::DevilFire)) fire->AddSpeedRate(0.5f);
}

}  // namespace ostra
