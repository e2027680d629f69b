#pragma once
// Small static helpers around the hero: the monsters nearest to it, the picture of a hero kind
// and the kind's name as paths and talents use it.

#include "game/data/RoleType.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace ostra {

class RoleHelper {
public:
    /// The up to `findCount` monsters nearest to the hero, nearest first; empty when there are
    /// none or no monster query in the scene.
    static std::vector<engine::GameObject*> GetNearestMonsters(int findCount = 1);
    /// The same into `out`, reusing its storage (for per-frame callers).
    static void GetNearestMonsters(int findCount, std::vector<engine::GameObject*>& out);
    /// "Role_ShowA/" + the kind's name: the kind's showcase picture.
    static std::string GetRoleShowSpritePath(RoleType kind);
    /// The kind's name ("Warrior"); the decimal value for a value that names no kind.
    static std::string GetRoleTypeName(RoleType kind);
};

}  // namespace ostra
