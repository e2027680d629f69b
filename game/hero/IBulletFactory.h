#pragma once
// How the hero comes by its weapons: the weapon model registers one factory (at start-up, from
// game/weapons) that makes a kind's stat record (BulletObject) and its firing holder
// (BulletInfo), and says which kinds have a hero firing class. Without a registered factory the
// hero carries no weapon, and says so in the log.

#include "game/data/BulletType.h"

#include <memory>

namespace ostra {

class IBulletFactory;
class IBulletInfo;
class IBulletObject;

class IBulletFactory {
public:
    virtual ~IBulletFactory() = default;

    /// The registered factory, or null.
    static IBulletFactory* Current() { return current_; }
    /// Registers `factory` (not owned; null unregisters); returns the one registered before.
    static IBulletFactory* Set(IBulletFactory* factory) {
        IBulletFactory* previous = current_;
        current_ = factory;
        return previous;
    }

    /// True when the kind has a hero firing class (a BulletSpawner).
    virtual bool HasSpawnerClass(BulletType kind) const = 0;
    /// A new stat record of the kind with its base values loaded from the weapon table.
    virtual std::unique_ptr<IBulletObject> CreateBulletObject(BulletType kind) = 0;
    /// A new firing holder of the kind, its spawner built and prepared.
    virtual std::unique_ptr<IBulletInfo> CreateBulletInfo(BulletType kind) = 0;

private:
    static inline IBulletFactory* current_ = nullptr;
};

}  // namespace ostra
