/*
 * Serves weapon base values, one by binary search on id or all appended in id order.
 */
#include "game/data/BulletTemplate.h"

namespace ostra {

const TBulletInfo* BulletTemplate::GetTBulletInfo(int id) { return Lookup(id); }

int BulletTemplate::GetTBulletInfoItems(std::vector<const TBulletInfo*>& list) { return AppendAll(list); }

}  // namespace ostra
