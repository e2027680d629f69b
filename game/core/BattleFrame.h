#pragma once
// The battle frame: the managers' per-frame work in one fixed order, the order of BattleStep
// (level clock, monsters, hero upkeep, projectiles, drops), each step in the order its members
// joined. The engine calls Update in an order no game rule may rely on; the battle's managers
// read each other's state of this frame, so they do not run in Update but here, driven from
// GameManager::Update. One per engine (an engine service), so every test world has its own.
//
// Members are kept in flat lists with holes, like the engine's update lists: joining appends,
// leaving leaves a hole, and the holes close, order kept, after the frame. Nothing is allocated
// per frame in steady state, also with thousands of projectiles joining and leaving.

#include "game/core/BattleStep.h"

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstddef>
#include <vector>

namespace engine {
class Component;
}

namespace ostra {

class BattleUpdater;

class BattleFrame final : public engine::EngineService {
public:
    explicit BattleFrame(engine::Engine& engine) : engine_(engine) {}

    /// The current engine's battle frame, made on first use.
    static BattleFrame& Current();

    /// Appends `member` (whose component is `owner`) to `step`; a member of a step leaves it first.
    void Join(BattleStep step, engine::Component* owner, BattleUpdater* member);
    /// Takes `member` out of its step; nothing when it is in none.
    void Leave(BattleUpdater* member);
    /// Runs every step in order, each member whose component is active, enabled and started.
    /// Runs once per engine frame: a second call in the same frame does nothing.
    void Run();

    /// How many members `step` has now.
    size_t MemberCount(BattleStep step) const;

private:
    struct Entry {
        engine::Ref<engine::Component> owner;  // null once the component is destroyed
        BattleUpdater* member = nullptr;       // null: a hole
    };
    void Compact();

    engine::Engine& engine_;
    std::array<std::vector<Entry>, kBattleStepCount> steps_;
    int lastFrame_ = -1;
    bool holes_ = false;
};

}  // namespace ostra
