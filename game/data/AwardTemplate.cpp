/*
 * Forwards both award queries to the table's shared lookup and append functions.
 */
#include "game/data/AwardTemplate.h"

namespace ostra {

const AwardInfo* AwardTemplate::GetAwardInfo(int id) { return Lookup(id); }

int AwardTemplate::GetAwardInfoItems(std::vector<const AwardInfo*>& list) { return AppendAll(list); }

}  // namespace ostra
