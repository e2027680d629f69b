/*
 * Hands out hero kinds as pointers into the table's storage, valid until a reload.
 */
#include "game/data/RoleTemplate.h"

namespace ostra {

const TRoleInfo* RoleTemplate::GetTRoleInfo(int id) { return Lookup(id); }

int RoleTemplate::GetTRoleInfoItems(std::vector<const TRoleInfo*>& list) { return AppendAll(list); }

}  // namespace ostra
