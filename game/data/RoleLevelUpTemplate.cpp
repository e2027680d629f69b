/*
 * Looks up the step out of a hero level; null means there is no further level.
 */
#include "game/data/RoleLevelUpTemplate.h"

namespace ostra {

const RoleLevelUpInfo* RoleLevelUpTemplate::GetRoleLevelUpInfo(int id) { return Lookup(id); }

int RoleLevelUpTemplate::GetRoleLevelUpInfoItems(std::vector<const RoleLevelUpInfo*>& list) {
    return AppendAll(list);
}

}  // namespace ostra
