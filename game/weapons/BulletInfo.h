#pragma once
// The firing holder of one weapon of the hero: its kind and its firing object. One per weapon
// kind, kept by the hero's upkeep (RoleLogic) for as long as the hero object lives.

#include "game/data/BulletType.h"
#include "game/hero/IBulletInfo.h"

#include <memory>

namespace ostra {

class BulletSpawner;

class BulletInfo : public IBulletInfo {
public:
    BulletType type = BulletType::Point;
    /// The firing object; empty for a kind without a hero firing class.
    std::unique_ptr<BulletSpawner> spawner;

    /// Makes the kind's firing object and prepares it (which loads the projectile template).
    explicit BulletInfo(BulletType kind);
    ~BulletInfo() override;

    BulletType Type() const override { return type; }
    bool HasSpawner() const override { return spawner != nullptr; }
    void Tick() override;
    void Pause() override;
    void Resume() override;
};

}  // namespace ostra
