#pragma once
// The weapon model as the hero reaches it (IBulletFactory): stat records, firing holders and
// which kinds have a hero firing class. One instance is registered when the program starts.

#include "game/hero/IBulletFactory.h"

namespace ostra {

class BulletWeaponModel : public IBulletFactory {
public:
    /// The instance registered at start-up.
    static BulletWeaponModel& Shared();

    bool HasSpawnerClass(BulletType kind) const override;
    std::unique_ptr<IBulletObject> CreateBulletObject(BulletType kind) override;
    std::unique_ptr<IBulletInfo> CreateBulletInfo(BulletType kind) override;
};

}  // namespace ostra
