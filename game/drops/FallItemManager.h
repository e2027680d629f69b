#pragma once
// The drops in play and the per-frame pickup: monsters leave drops by their record's chances,
// the hero collects those within its pickup reach, and attractable drops within its attraction
// reach fly to it (FallItem). Experience goes to the hero, coins to the player's purse. One per
// game scene, wired as GameManager::fallItemManager; a manager the session does not name stays
// idle. Its per-frame work runs in the battle frame's Drops step while a battle runs, also
// while it is paused, and stops once the battle has finished.
//
// Scale: a resting drop costs nothing per frame unless the hero is near. Resting drops sit in a
// uniform grid whose cells are at least as wide as the larger of the two reaches, hashed into a
// table of chains threaded through the drop records, so the pickup pass looks at the 3 x 3 cells
// around the hero only. Flying drops live in a dense list that the flight pass compacts in place.
// Every drop's record knows its place in its kind's list, its chain and the flying list, so
// collecting or clearing one is O(1). In steady state nothing is allocated per frame.
//
// Coins add to the purse at once, but the roster file is written at the end of a frame in which
// coins came in, at most once a second while the battle runs (and at once when it stops running,
// and when the manager goes), rather than once per coin or once per frame: a crowd's coins come
// in nearly every frame, and each write is a synchronous file write (and its text and cipher).

#include "game/core/BattleUpdater.h"
#include "game/core/IFallItemManager.h"
#include "game/monsters/IMonsterDrops.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class GameObject;
}

namespace ostra {

class FallItem;
class FallItemInfo;
class FallItemTemplate;
class ObjectPool;

class FallItemManager : public IFallItemManager, public IMonsterDrops, public BattleUpdater {
    OSTRA_COMPONENT(FallItemManager, IFallItemManager)
public:
    /// The scene's drop manager, set when it is created; null when there is none.
    static FallItemManager* Instance();

    /// A drop in the flying list: its record and the record's serial when it took off.
    struct AnimHandle {
        int32_t slot = -1;
        uint32_t serial = 0;
    };

    /// The pool of each drop kind, by drop id (kinds whose template did not load have none).
    std::map<int, ObjectPool*> FallItemObjectPool;
    /// The drops in play, per drop id; order within a list is not kept (removal swaps the last in).
    std::map<int, std::vector<engine::Ref<engine::GameObject>>> _fallItems;
    /// The drops in flight, dense; the flight pass closes the gaps collected drops leave.
    std::vector<AnimHandle> _AnimItems;
    /// The drop table.
    FallItemTemplate* _fallItemTemplate = nullptr;

    /// Builds a pool of 50 copies per drop kind from the drop table. A kind whose template does
    /// not load (or carries no FallItem) is logged and gets no pool; the others still do.
    void Initialize();
    /// Leaves the drops of monster `id` at `position`: each entry of its drop list is drawn on
    /// its own against its chance (a missing chance counts as 0, logged once per monster kind).
    /// A monster without a record leaves nothing.
    void SpawnFallItemByMonster(int id, engine::Vector3 position) override;
    /// One drop of kind `Id` at `position`; null (logged) for a kind without a pool.
    engine::GameObject* SpawnFallItem(int Id, engine::Vector3 position);
    /// Collects a drop: experience or coins by its record, its sound, then back to its pool.
    void ObtainItem(int itemId, engine::GameObject* drop);
    /// Puts a drop back into its pool and forgets it.
    void DespawnFallItem(int itemId, engine::GameObject* drop);
    /// Forgets every drop in play (the pool reset that follows destroys the objects).
    void ClearItem() override;
    /// Starts the flight of a resting drop in play; true when it took off.
    bool Attract(engine::GameObject* drop);
    /// The pickup pass: drops near the hero start their flight or are collected.
    void UpdatePickUpItem();
    /// The flight pass: one frame of every flying drop's flight.
    void UpdateFallItemAnim();

    /// The hero's position as this frame's passes see it.
    engine::Vector3 HeroPos() const { return heroPos_; }
    /// How many drops are in play, resting or flying.
    int InPlayCount() const { return inPlay_; }
    /// How many drops are flying.
    int FlyingCount() const;
    /// The grid's cell width (at least the larger of the two reaches seen so far).
    float CellSize() const { return cellSize_; }
    /// How many times the roster file was written for coins (once per frame at most).
    int PurseSaves() const { return purseSaves_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BattleUpdate() override;

private:
    // One drop kind: its record, its pool and its list of drops in play.
    struct Kind {
        int32_t id = 0;
        const FallItemInfo* info = nullptr;
        ObjectPool* pool = nullptr;
        std::vector<engine::Ref<engine::GameObject>>* list = nullptr;
        bool attracted = true;  // nearGet 0
    };
    // One drop in play (or a free record, kind -1).
    struct Slot {
        engine::Vector2 pos{};  // where it rests (read only while it is in the grid)
        int32_t next = -1;      // next in its chain, or in the free list
        int32_t prev = -1;
        int32_t bucket = -1;  // its chain, -1 when not in the grid (flying or free)
        int32_t kind = -1;
        int32_t listIndex = -1;  // place in its kind's list
        uint32_t serial = 0;     // raised whenever the record is freed
        FallItem* item = nullptr;
        engine::Ref<engine::GameObject> object;
    };
    enum class Act : uint8_t { Attract, Obtain };
    struct Candidate {
        int32_t slot;
        uint32_t serial;
        Act act;
    };

    bool ShouldRun() const;
    const Kind* KindOf(int id) const;
    /// The record of a drop object in play, -1 when it is not one.
    int32_t SlotOf(const engine::GameObject* drop) const;
    int32_t NewSlot();
    void FreeSlot(int32_t s);
    /// Takes a drop out of every list and frees its record.
    void Forget(int32_t s);
    bool StartFlight(int32_t s);
    void GridInsert(int32_t s);
    void GridRemove(int32_t s);
    uint32_t BucketOf(int32_t cx, int32_t cy) const;
    int32_t CellOf(float v) const;
    /// Rebuilds the grid with cells of `cell` and a table sized for the drops in play.
    void Regrid(float cell, size_t buckets);
    bool Valid(AnimHandle h) const;
    /// Writes the roster file when coins came in since the last write.
    void SavePurse();
    /// The end of a frame: SavePurse, unless the battle runs and the last write is under
    /// kPurseSaveInterval old.
    void SavePurseAtFrameEnd();
    /// Least time between two writes of the purse while the battle runs (unscaled seconds).
    static constexpr double kPurseSaveInterval = 1.0;

    std::vector<Kind> kinds_;
    std::vector<std::vector<int32_t>> listSlots_;  // by kind: the record of each entry of its list
    std::vector<Slot> slots_;
    int32_t freeSlot_ = -1;
    int inPlay_ = 0;
    std::vector<int32_t> heads_;  // chain heads by bucket
    uint32_t bucketMask_ = 0;
    float cellSize_ = 0;
    float invCell_ = 0;
    std::vector<Candidate> candidates_;
    uint32_t clears_ = 0;  // raised by ClearItem, which may run from game code inside a pass
    engine::Vector3 heroPos_{};
    std::vector<int> chanceLogged_;  // monster ids whose chance list was short
    bool initialized_ = false;
    bool purseDirty_ = false;
    int purseSaves_ = 0;
    double lastPurseSave_ = -1e30;  // unscaled time of the last write
    int endOfFrameHook_ = 0;
    static inline engine::Ref<FallItemManager> instance_;
};

}  // namespace ostra
