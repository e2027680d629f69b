/*
 * Answers drop kinds by id, null when unknown, or appends the whole table.
 */
#include "game/data/FallItemTemplate.h"

namespace ostra {

const FallItemInfo* FallItemTemplate::GetFallItemInfo(int id) { return Lookup(id); }

int FallItemTemplate::GetFallItemInfoItems(std::vector<const FallItemInfo*>& list) { return AppendAll(list); }

}  // namespace ostra
