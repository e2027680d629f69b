#pragma once
// The one ordered queue of the projectiles' real-time delays (the 0.2 s stop, a chain's links):
// entries ordered by due time and then by the order they were added, each naming a projectile
// by weak reference and the launch it belongs to. A per-engine service that runs every frame
// after the scene's Update, also while the battle is paused (real time goes on). An entry whose
// projectile is gone or launched again is dropped without a call; the heap keeps its storage,
// so a steady battle allocates nothing.

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace ostra {

class BulletController;

class BulletTimerQueue : public engine::EngineService {
public:
    /// The event number of the projectile's stop.
    static constexpr int32_t StopEvent = -1;

    /// The current engine's queue.
    static BulletTimerQueue& Instance();

    explicit BulletTimerQueue(engine::Engine& engine);
    ~BulletTimerQueue() override;

    /// Calls `target`'s OnQueuedTimer(generation, event) once `delay` seconds of real time have
    /// passed, if it still exists.
    void Schedule(float delay, BulletController* target, uint32_t generation, int32_t event);
    /// Runs every entry that is due at real time `now`, in order; entries added meanwhile wait
    /// for a later call when they are not due.
    void RunDue(double now);
    /// Entries waiting (live or not).
    size_t Pending() const { return heap_.size(); }

private:
    struct Entry {
        double due;
        uint64_t order;
        engine::Ref<BulletController> target;
        uint32_t generation;
        int32_t event;
    };
    static bool Later(const Entry& a, const Entry& b) {
        return a.due > b.due || (a.due == b.due && a.order > b.order);
    }
    engine::Engine& engine_;
    std::vector<Entry> heap_;
    uint64_t next_ = 0;
    int hook_ = 0;
};

}  // namespace ostra
