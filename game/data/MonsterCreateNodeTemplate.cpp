/*
 * Fetches monster streams by node id, null when absent; stage 1's streams start at id 201.
 */
#include "game/data/MonsterCreateNodeTemplate.h"

namespace ostra {

const MonsterCreateNodeInfo* MonsterCreateNodeTemplate::GetMonsterCreateNodeInfo(int id) {
    return Lookup(id);
}

int MonsterCreateNodeTemplate::GetMonsterCreateNodeInfoItems(
    std::vector<const MonsterCreateNodeInfo*>& list) {
    return AppendAll(list);
}

}  // namespace ostra
