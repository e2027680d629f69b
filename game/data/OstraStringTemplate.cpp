/*
 * Hands out text records with both languages; choosing one is left to the caller.
 */
#include "game/data/OstraStringTemplate.h"

namespace ostra {

const TStrInfo* OstraStringTemplate::GetTStrInfo(int id) { return Lookup(id); }

int OstraStringTemplate::GetTStrInfoItems(std::vector<const TStrInfo*>& list) { return AppendAll(list); }

}  // namespace ostra
