#pragma once
// Which firing class serves each weapon kind. Each firing class registers itself from its own
// source file (OSTRA_BULLET_SPAWNER), so adding a kind touches no shared list; the map is
// complete once static initialisation is over, and read from then on.

#include "game/data/BulletType.h"

#include <cstdint>
#include <map>
#include <memory>

namespace ostra {

class BulletSpawner;

/// A projectile's state: flying and able to hurt, or used up and about to be stopped.
enum class BulletUnitState : int32_t {
    Idle = 1,
    Disabled = 3,
};

/// The plain way of the weapon side, kept as the reference its fast paths are measured and
/// tested against (bench/battle_weapons): a framework timer with its closure for every stop, the
/// pooler's own search for every projectile, a fresh result array for every nearest query, and
/// hit bookkeeping that keeps every monster it ever counted. Off in the game.
struct BulletReference {
    static inline bool enabled = false;
};

class BulletDefines {
public:
    /// Makes the firing object of a kind.
    using SpawnerMaker = std::unique_ptr<BulletSpawner> (*)(BulletType kind);

    /// Weapon kind -> its hero firing class.
    static const std::map<BulletType, SpawnerMaker>& BulletSpawners();
    /// Registers the firing class of `kind` (a second registration of a kind replaces the first).
    static bool RegisterSpawner(BulletType kind, SpawnerMaker maker);

private:
    static std::map<BulletType, SpawnerMaker>& Map();
};

}  // namespace ostra

/// Registers `Class` (a BulletSpawner with a constructor taking the kind) as the firing class of
/// `Kind`; write it once at namespace scope in the class's source file.
#define OSTRA_BULLET_SPAWNER(Kind, Class)                                               \
    static const bool OSTRA_BULLET_SPAWNER_CAT(ostraBulletSpawner_, __LINE__) =         \
        ::ostra::BulletDefines::RegisterSpawner(Kind, [](::ostra::BulletType k) {       \
            return std::unique_ptr<::ostra::BulletSpawner>(std::make_unique<Class>(k)); \
        })
#define OSTRA_BULLET_SPAWNER_CAT2(a, b) a##b
#define OSTRA_BULLET_SPAWNER_CAT(a, b) OSTRA_BULLET_SPAWNER_CAT2(a, b)
