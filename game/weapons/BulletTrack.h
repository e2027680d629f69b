#pragma once
// Places and moves a projectile. The base keeps the stat record and the time since launch,
// and sizes the projectile; each weapon kind's track (on its template) places and moves it in
// its own way. Its per-frame step is driven by the projectile's BulletController, so a
// projectile costs one member of the battle frame.

#include "game/data/BulletType.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace ostra {

class BulletObject;

class BulletTrack : public engine::Component {
    OSTRA_COMPONENT(BulletTrack, engine::Component)
public:
    /// The weapon's stat record, taken at launch.
    BulletObject* bulletData = nullptr;
    /// Seconds since launch (scaled time).
    float existTime = 0;
    /// True between launch and stop.
    bool canMove = false;
    /// Effective speed taken at launch.
    float speed = 1;

    virtual void InitData(BulletType kind);
    virtual void StartMove();
    virtual void StopMove();
    virtual void Move();
    virtual void UpdateShow(bool show);
    virtual void UpdateScale();
    virtual void UpdateSpeed();
    virtual void UpdateDuration();
    /// A timer this track asked its controller for (BulletController::ScheduleTimer) is due;
    /// `event` is the number it was asked with. Never called after a stop or a new launch.
    virtual void OnBulletTimer(int32_t event);

    /// The frame's step: existTime += dt and, while canMove, Move(); nothing at time scale 0.
    /// A stat record dropped since launch is looked up again first; without one it does not move.
    void TrackUpdate(float dt);
    /// The kind of the current launch.
    BulletType LaunchKind() const { return kind_; }

protected:
    /// Looks bulletData up again when stat records were dropped since it was taken.
    void RefreshData();
    /// Moves the projectile by `delta` in world units. A projectile under a parent that only
    /// translates (the pool's) moves in local space, without inverting the parent's pose.
    void MoveBy(engine::Vector3 delta);
    /// Puts the projectile at world position `p`, the same way.
    void Place(engine::Vector3 p);

private:
    /// Works out whether the parent only translates, and where it is.
    void ReadParent();
    engine::Vector3 parentOrigin_{};
    bool flatParent_ = false;
    BulletType kind_ = BulletType::Point;
    uint32_t dataEpoch_ = 0;
};

}  // namespace ostra
