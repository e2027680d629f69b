/*
 * Gives star bonuses by id, or as the full list that matching by hero kind and stars needs.
 */
#include "game/data/RoleStarTemplate.h"

namespace ostra {

const TRoleStarInfo* RoleStarTemplate::GetTRoleStarInfo(int id) { return Lookup(id); }

int RoleStarTemplate::GetTRoleStarInfoItems(std::vector<const TRoleStarInfo*>& list) {
    return AppendAll(list);
}

}  // namespace ostra
