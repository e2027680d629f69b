/*
 * Stateless lookups around the hero. The nearest monsters come from the scene's monster manager,
 * and a kind's name comes from a fixed table on which the sprite path is built.
 */
#include "game/hero/RoleHelper.h"

#include "game/core/GameManager.h"
#include "game/core/IMonsterManager.h"
#include "game/hero/IMonsterFinder.h"

#include <utility>

namespace ostra {

std::vector<engine::GameObject*> RoleHelper::GetNearestMonsters(int findCount) {
    std::vector<engine::GameObject*> found;
    GetNearestMonsters(findCount, found);
    return found;
}

void RoleHelper::GetNearestMonsters(int findCount, std::vector<engine::GameObject*>& out) {
    out.clear();
    GameManager* game = GameManager::Instance();
    // Both exits leave `out` empty because it was cleared first, so a caller reusing its buffer
    // sees no monsters from an earlier call.
    if (!game || findCount <= 0) return;
    // A null manager, or one that does not implement IMonsterFinder, fails the cast and simply
    // yields no monsters.
    if (auto* finder = dynamic_cast<IMonsterFinder*>(game->monsterManager.Get()))
        finder->FindNearestMosnter(game->GetPlayerPos(), findCount, out);
}

std::string RoleHelper::GetRoleShowSpritePath(RoleType kind) { return "Role_ShowA/" + GetRoleTypeName(kind); }

std::string RoleHelper::GetRoleTypeName(RoleType kind) {
    using enum RoleType;
    static constexpr std::pair<RoleType, const char*> kNames[] = {
        {Warrior, "Warrior"},         {Mage, "Mage"},         {FrostKing, "FrostKing"},
        {Alchemist, "Alchemist"},     {Captain, "Captain"},   {Archer, "Archer"},
        {BlackWizard, "BlackWizard"}, {FearLord, "FearLord"}, {Raymen, "Raymen"},
        {DevilMask, "DevilMask"},
    };
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    // A value missing from the table still gives a usable string, its number.
    return std::to_string(static_cast<int32_t>(kind));
}

}  // namespace ostra
