#include "game/weapons/BulletWeaponModel.h"

#include "game/weapons/BulletDefines.h"
#include "game/weapons/BulletInfo.h"
#include "game/weapons/BulletObject.h"

namespace ostra {

BulletWeaponModel& BulletWeaponModel::Shared() {
    static BulletWeaponModel model;
    return model;
}

bool BulletWeaponModel::HasSpawnerClass(BulletType kind) const {
    return BulletDefines::BulletSpawners().count(kind) != 0;
}

std::unique_ptr<IBulletObject> BulletWeaponModel::CreateBulletObject(BulletType kind) {
    return std::make_unique<BulletObject>(kind);
}

std::unique_ptr<IBulletInfo> BulletWeaponModel::CreateBulletInfo(BulletType kind) {
    return std::make_unique<BulletInfo>(kind);
}

namespace {
// The hero carries weapons from the first battle on; tests that stand in for the weapon model
// set their own and put this one back.
const bool registered = (IBulletFactory::Set(&BulletWeaponModel::Shared()), true);
}  // namespace

}  // namespace ostra
