/*
 * Looks up monster kinds; the id order puts bosses last in the full list.
 */
#include "game/data/MonsterTemplate.h"

namespace ostra {

const MonsterInfo* MonsterTemplate::GetMonsterInfo(int id) { return Lookup(id); }

int MonsterTemplate::GetMonsterInfoItems(std::vector<const MonsterInfo*>& list) { return AppendAll(list); }

}  // namespace ostra
