/*
 * Finds a stage by id, or appends all stages, stamping the current version on each.
 */
#include "game/data/OstraLevelTemplate.h"

namespace ostra {

const LevelInfo* OstraLevelTemplate::GetLevelInfo(int id) { return Lookup(id); }

int OstraLevelTemplate::GetLevelInfoItems(std::vector<const LevelInfo*>& list) { return AppendAll(list); }

}  // namespace ostra
