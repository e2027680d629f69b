#pragma once
// The hero's upkeep: drives every carried weapon's spawner each battle frame, in the order the
// weapons were added, and regenerates hit points once a second. Pausing the game stops both and
// pauses the spawners' own timers. Its per-frame work is in the battle frame's hero step; in
// steady state it allocates nothing.

#include "game/core/BattleUpdater.h"
#include "game/data/BulletType.h"

#include "engine/core/Component.h"

#include <memory>
#include <utility>
#include <vector>

namespace ostra {

class BaseEventParams;
class IBulletInfo;

class RoleLogic : public engine::Component, public BattleUpdater {
    OSTRA_COMPONENT(RoleLogic, engine::Component)
public:
    /// The firing weapons of this hero object, in the order they were added.
    std::vector<std::pair<BulletType, std::unique_ptr<IBulletInfo>>> bulletsInfo;
    /// Seconds gathered toward the next regeneration tick.
    float lastRecoverTime = 0;

    RoleLogic();
    ~RoleLogic() override;

    /// Makes the hero carry and fire the weapon; nothing when it fires already or cannot be
    /// carried.
    void AddBullet(BulletType kind);
    /// The weapon's firing holder, or null.
    IBulletInfo* GetBulletInfo(BulletType kind) const;
    /// Rebuilds the firing weapons from the weapons carried.
    void InitBulletsInfo();
    /// Repeats InitBulletsInfo.
    void ReloadRoleLogic() { InitBulletsInfo(); }
    /// One regeneration step of this frame: a tick once more than a second has gathered.
    void VitalityRecover();

    void OnGamePause(BaseEventParams* params);
    void OnGameResume(BaseEventParams* params);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BattleUpdate() override;
};

}  // namespace ostra
