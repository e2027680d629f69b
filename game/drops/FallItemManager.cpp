#include "game/drops/FallItemManager.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectPool.h"
#include "game/core/ObjectPooler.h"
#include "game/data/FallItemTemplate.h"
#include "game/data/MonsterTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/drops/FallItem.h"
#include "game/framework/AudioMng.h"
#include "game/framework/OrvResManager.h"
#include "game/monsters/MonsterManager.h"
#include "game/persist/DataMng.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ostra {

namespace {

constexpr int kPoolSize = 50;
// The first grid: cells of 4 units (twice the shipped attraction reach) in 1,024 chains.
constexpr float kFirstCell = 4.0f;
constexpr size_t kFirstBuckets = 1024;
// A reach beyond the cell widens the cells to this many times the reach, so a reach that grows
// by small awards rebuilds the grid rarely.
constexpr float kCellGrowth = 1.5f;
// Positions are clamped to this many cells from the origin before they become integers.
constexpr float kCellLimit = 1.0e9f;

}  // namespace

FallItemManager* FallItemManager::Instance() { return instance_.Get(); }

void FallItemManager::Awake() {
    instance_ = this;
    Initialize();
    // The purse is written at the end of a frame in which coins came in (at most once a second
    // while the battle runs); a Ref, since the hook may outlive the component by the rest of a frame.
    engine::Ref<FallItemManager> self = this;
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
        endOfFrameHook_ = e->AddHook(engine::FramePhase::EndOfFrame, [self] {
            if (FallItemManager* m = self.Get()) m->SavePurseAtFrameEnd();
        });
}

void FallItemManager::OnEnable() { JoinBattleStep(BattleStep::Drops); }
void FallItemManager::OnDisable() { LeaveBattleStep(); }

void FallItemManager::OnDestroy() {
    SavePurse();
    if (endOfFrameHook_)
        if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->RemoveHook(endOfFrameHook_);
    endOfFrameHook_ = 0;
    for (Slot& s : slots_)
        if (s.kind >= 0 && s.object) s.item->slot_ = -1;
    if (instance_.Get() == this) instance_ = nullptr;
}

void FallItemManager::Initialize() {
    FallItemObjectPool.clear();
    _fallItems.clear();
    _AnimItems.clear();
    // A crowd's kills put hundreds of drops in flight at once: room made now, not as they come.
    _AnimItems.reserve(1024);
    kinds_.clear();
    listSlots_.clear();
    chanceLogged_.clear();
    slots_.clear();
    freeSlot_ = -1;
    inPlay_ = 0;
    ++clears_;
    Regrid(kFirstCell, kFirstBuckets);
    TemplateManager* tables = TemplateManager::Instance();
    _fallItemTemplate = tables ? tables->GetTemp<FallItemTemplate>() : nullptr;
    initialized_ = true;
    if (!_fallItemTemplate) {
        OstraDebug::Error("FallItemManager: the drop table is missing; monsters leave no drops");
        return;
    }
    std::vector<const FallItemInfo*> records;
    _fallItemTemplate->GetFallItemInfoItems(records);
    ObjectPooler* pooler = ObjectPooler::Instance();
    for (const FallItemInfo* info : records) {
        if (!info) continue;
        std::vector<engine::Ref<engine::GameObject>>& list = _fallItems[info->id()];
        Kind kind;
        kind.id = info->id();
        kind.info = info;
        kind.list = &list;
        kind.attracted = info->nearGet() == 0;
        engine::GameObject* templ = OrvResManager::Instance()->LoadTemplate(info->prefabPath());
        if (!templ || !templ->GetComponent<FallItem>()) {
            // The other kinds still drop; this one is refused where it would be spawned.
            OstraDebug::Error(fmt::format("FallItemManager: drop {} has no template with a FallItem at {}",
                                          info->id(), info->prefabPath()));
        } else if (!pooler) {
            OstraDebug::Error("FallItemManager: the scene has no object pooler; drops cannot be made");
        } else {
            kind.pool = pooler->CreateObjectPool(templ, kPoolSize);
            FallItemObjectPool[info->id()] = kind.pool;
        }
        kinds_.push_back(kind);
        listSlots_.emplace_back();
    }
}

const FallItemManager::Kind* FallItemManager::KindOf(int id) const {
    for (const Kind& k : kinds_)
        if (k.id == id) return &k;
    return nullptr;
}

bool FallItemManager::ShouldRun() const {
    GameManager* game = GameManager::Instance();
    if (!game || game->fallItemManager.Get() != this || !game->IsGameRunning()) return false;
    // A finished battle shows its result: a late pickup would level up over it.
    LevelManager* level = LevelManager::Instance();
    return !(level && level->bLevelFinish);
}

void FallItemManager::BattleUpdate() {
    if (inPlay_ == 0 || !ShouldRun()) return;
    UpdatePickUpItem();
    if (!ShouldRun()) return;
    UpdateFallItemAnim();
}

// ---- drops coming into play and leaving it ----

void FallItemManager::SpawnFallItemByMonster(int id, engine::Vector3 position) {
    const MonsterInfo* record = nullptr;
    GameManager* game = GameManager::Instance();
    IMonsterManager* session = game ? game->monsterManager.Get() : nullptr;
    MonsterManager* monsters = session ? session->As<MonsterManager>() : nullptr;
    if (!monsters) monsters = MonsterManager::Instance();
    if (monsters) record = monsters->GetTemplById(id);
    if (!record) return;  // no record, no drops
    const std::vector<int32_t>& items = record->fallItem();
    const std::vector<float>& chances = record->fallProbablity();
    if (chances.size() < items.size() &&
        std::find(chanceLogged_.begin(), chanceLogged_.end(), id) == chanceLogged_.end()) {
        chanceLogged_.push_back(id);
        OstraDebug::Warning(
            fmt::format("SpawnFallItemByMonster: monster {} lists {} drops but {} chances; "
                        "the missing chances count as 0",
                        id, items.size(), chances.size()));
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const float chance = i < chances.size() ? chances[i] : 0.0f;
        if (engine::Random::value() <= chance) SpawnFallItem(items[i], position);
    }
}

engine::GameObject* FallItemManager::SpawnFallItem(int Id, engine::Vector3 position) {
    auto pool = FallItemObjectPool.find(Id);
    const Kind* kind = KindOf(Id);
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (pool == FallItemObjectPool.end() || !pool->second || !pool->second->ObjectToPool || !kind ||
        !pooler) {
        OstraDebug::Error("Error Exp item id");
        return nullptr;
    }
    engine::GameObject* go = pooler->Spawn(pool->second->ObjectToPool.Get(), position);
    if (!go) return nullptr;
    FallItem* item = go->GetComponent<FallItem>();
    if (!item) {
        pooler->Despawn(go);
        return nullptr;
    }
    // A copy put away behind the manager's back and handed out again is the same drop anew.
    if (item->slot_ >= 0) {
        if (SlotOf(go) >= 0) Forget(item->slot_);
        item->slot_ = -1;
    }
    item->Initialize(Id);
    const int32_t s = NewSlot();
    Slot& slot = slots_[static_cast<size_t>(s)];
    const engine::Vector3 at = go->transform()->position();
    slot.pos = {at.x, at.y};
    slot.kind = static_cast<int32_t>(kind - kinds_.data());
    slot.item = item;
    slot.object = go;
    slot.listIndex = static_cast<int32_t>(kind->list->size());
    kind->list->push_back(go);
    listSlots_[static_cast<size_t>(slot.kind)].push_back(s);
    item->slot_ = s;
    ++inPlay_;
    GridInsert(s);
    return go;
}

void FallItemManager::ObtainItem(int itemId, engine::GameObject* drop) {
    const Kind* kind = KindOf(itemId);
    if (!kind || !kind->info) {
        OstraDebug::Error("Error Exp item id");
        return;
    }
    // Only a drop in play is collected, once: it leaves play before its gain can run game code
    // (a level-up) that might reach it again.
    if (!drop || SlotOf(drop) < 0) return;
    const FallItemInfo& info = *kind->info;
    DespawnFallItem(itemId, drop);
    AudioMng* audio = AudioMng::Instance();
    DataMng* data = DataMng::Instance();
    if (info.type() == 1) {
        data->RoleData.AddExp(info.value());
        if (audio) audio->PlaySound("GetExp", 0.02f);
    } else {
        data->RoleSlotData.GainMoney(info.value());
        purseDirty_ = true;
        // Inside a frame the end-of-frame hook writes the purse once; outside one, now.
        engine::Engine* e = engine::Engine::CurrentOrNull();
        if (!e || !e->inFrame() || !endOfFrameHook_) SavePurse();
        if (audio) audio->PlaySound("GetCoin", 0.02f);
    }
}

void FallItemManager::DespawnFallItem(int itemId, engine::GameObject* drop) {
    (void)itemId;
    if (!drop) return;
    if (const int32_t s = SlotOf(drop); s >= 0) Forget(s);
    if (ObjectPooler* pooler = ObjectPooler::Instance())
        pooler->Despawn(drop);
    else
        drop->SetActive(false);
}

void FallItemManager::ClearItem() {
    for (auto& [id, list] : _fallItems) list.clear();
    for (std::vector<int32_t>& list : listSlots_) list.clear();
    _AnimItems.clear();
    freeSlot_ = -1;
    for (size_t i = slots_.size(); i-- > 0;) {
        Slot& s = slots_[i];
        if (s.kind >= 0 && s.object) s.item->slot_ = -1;
        const uint32_t serial = s.serial + 1;
        s = Slot{};
        s.next = freeSlot_;
        s.serial = serial;
        freeSlot_ = static_cast<int32_t>(i);
    }
    std::fill(heads_.begin(), heads_.end(), -1);
    inPlay_ = 0;
    ++clears_;
}

void FallItemManager::SavePurse() {
    if (!purseDirty_) return;
    purseDirty_ = false;
    ++purseSaves_;
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) lastPurseSave_ = e->time().unscaledTime;
    DataMng::Instance()->RoleSlotData.Save();
}

void FallItemManager::SavePurseAtFrameEnd() {
    if (!purseDirty_) return;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (e && ShouldRun() && e->time().unscaledTime - lastPurseSave_ < kPurseSaveInterval) return;
    SavePurse();
}

// ---- the two passes ----

void FallItemManager::UpdatePickUpItem() {
    GameManager* game = GameManager::Instance();
    if (game) heroPos_ = game->GetPlayerPos();
    const RoleData& role = DataMng::Instance()->RoleData;
    const float pick = role.pickRadius;
    const float appeal = role.appealRadius;
    const float reach = std::max(pick, appeal);
    if (reach > cellSize_) Regrid(reach * kCellGrowth, heads_.size());
    const engine::Vector2 h{heroPos_.x, heroPos_.y};
    const int32_t cx = CellOf(h.x), cy = CellOf(h.y);
    // The 3 x 3 cells around the hero's hold every drop within one cell width of it; cells that
    // share a chain are walked once.
    uint32_t seen[9];
    int seenCount = 0;
    candidates_.clear();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t b = BucketOf(cx + dx, cy + dy);
            if (std::find(seen, seen + seenCount, b) != seen + seenCount) continue;
            seen[seenCount++] = b;
            for (int32_t i = heads_[b]; i >= 0; i = slots_[static_cast<size_t>(i)].next) {
                const Slot& s = slots_[static_cast<size_t>(i)];
                const float d = engine::Vector2::Distance(s.pos, h);
                if (d <= appeal && kinds_[static_cast<size_t>(s.kind)].attracted)
                    candidates_.push_back({i, s.serial, Act::Attract});
                else if (d <= pick)
                    candidates_.push_back({i, s.serial, Act::Obtain});
            }
        }
    }
    // A drop in flight is left alone within the attraction reach; beyond it (its recoil can take
    // it there) the pickup reach still takes it, should that be the larger.
    if (pick > appeal) {
        for (const AnimHandle& a : _AnimItems) {
            if (!Valid(a)) continue;
            const Slot& s = slots_[static_cast<size_t>(a.slot)];
            if (!s.object) continue;
            const engine::Vector3 p = s.object->transform()->position();
            const float d = engine::Vector2::Distance({p.x, p.y}, h);
            if (d > appeal && d <= pick) candidates_.push_back({a.slot, a.serial, Act::Obtain});
        }
    }
    const uint32_t clears = clears_;
    for (size_t c = 0; c < candidates_.size() && clears == clears_; ++c) {
        const Candidate cand = candidates_[c];
        Slot& s = slots_[static_cast<size_t>(cand.slot)];
        if (s.serial != cand.serial || s.kind < 0) continue;  // collected since
        if (!s.object || !s.object->activeSelf()) {
            Forget(cand.slot);  // destroyed or put away by someone else
            continue;
        }
        if (cand.act == Act::Attract) {
            StartFlight(cand.slot);
        } else {
            ObtainItem(kinds_[static_cast<size_t>(s.kind)].id, s.object.Get());
        }
    }
}

void FallItemManager::UpdateFallItemAnim() {
    GameManager* game = GameManager::Instance();
    if (game) heroPos_ = game->GetPlayerPos();
    // Compacted in place: every drop in flight at the start is stepped exactly once, those
    // still flying afterwards close up in their order, and drops that took off during the pass
    // (none do today) keep their places behind them.
    const size_t n = _AnimItems.size();
    const uint32_t clears = clears_;
    size_t w = 0;
    for (size_t r = 0; r < n; ++r) {
        const AnimHandle a = _AnimItems[r];
        if (!Valid(a)) continue;
        Slot& s = slots_[static_cast<size_t>(a.slot)];
        if (!s.object) {
            Forget(a.slot);
            continue;
        }
        s.item->PlayPickUpAnim();
        if (clears != clears_) return;  // ClearItem ran from game code: nothing is left to keep
        if (!Valid(a)) continue;        // collected
        Slot& after = slots_[static_cast<size_t>(a.slot)];
        if (!after.object || !after.object->activeSelf()) {
            Forget(a.slot);
            continue;
        }
        _AnimItems[w++] = a;
    }
    if (w == n) return;
    const size_t added = _AnimItems.size() - n;
    for (size_t i = 0; i < added; ++i) _AnimItems[w + i] = _AnimItems[n + i];
    _AnimItems.resize(w + added);
}

bool FallItemManager::Attract(engine::GameObject* drop) {
    const int32_t s = SlotOf(drop);
    return s >= 0 && StartFlight(s);
}

bool FallItemManager::StartFlight(int32_t s) {
    Slot& slot = slots_[static_cast<size_t>(s)];
    if (slot.bucket < 0 || !slot.item->CanPlayAnimation()) return false;  // flying already
    GridRemove(s);
    _AnimItems.push_back({s, slot.serial});
    return true;
}

int FallItemManager::FlyingCount() const {
    int count = 0;
    for (const AnimHandle& a : _AnimItems) count += Valid(a) ? 1 : 0;
    return count;
}

// ---- records, lists and the grid ----

bool FallItemManager::Valid(AnimHandle h) const {
    if (h.slot < 0 || static_cast<size_t>(h.slot) >= slots_.size()) return false;
    const Slot& s = slots_[static_cast<size_t>(h.slot)];
    return s.serial == h.serial && s.kind >= 0;
}

int32_t FallItemManager::SlotOf(const engine::GameObject* drop) const {
    if (!drop) return -1;
    const FallItem* item = drop->GetComponent<FallItem>();
    if (!item || item->slot_ < 0 || static_cast<size_t>(item->slot_) >= slots_.size()) return -1;
    const Slot& s = slots_[static_cast<size_t>(item->slot_)];
    return s.kind >= 0 && s.object.Get() == drop ? item->slot_ : -1;
}

int32_t FallItemManager::NewSlot() {
    if (freeSlot_ >= 0) {
        const int32_t s = freeSlot_;
        freeSlot_ = slots_[static_cast<size_t>(s)].next;
        slots_[static_cast<size_t>(s)].next = -1;
        return s;
    }
    slots_.emplace_back();
    return static_cast<int32_t>(slots_.size() - 1);
}

void FallItemManager::FreeSlot(int32_t s) {
    Slot& slot = slots_[static_cast<size_t>(s)];
    const uint32_t serial = slot.serial + 1;
    slot = Slot{};
    slot.next = freeSlot_;
    slot.serial = serial;
    freeSlot_ = s;
}

void FallItemManager::Forget(int32_t s) {
    Slot& slot = slots_[static_cast<size_t>(s)];
    if (slot.kind < 0) return;
    GridRemove(s);
    const size_t k = static_cast<size_t>(slot.kind);
    std::vector<engine::Ref<engine::GameObject>>& list = *kinds_[k].list;
    std::vector<int32_t>& owners = listSlots_[k];
    const size_t at = static_cast<size_t>(slot.listIndex);
    if (at < list.size() && owners[at] == s) {
        list[at] = list.back();
        owners[at] = owners.back();
        slots_[static_cast<size_t>(owners[at])].listIndex = static_cast<int32_t>(at);
        list.pop_back();
        owners.pop_back();
    }
    if (slot.object) slot.item->slot_ = -1;
    FreeSlot(s);
    --inPlay_;
}

int32_t FallItemManager::CellOf(float v) const {
    float c = std::floor(v * invCell_);
    if (!(c >= -kCellLimit)) c = -kCellLimit;  // also NaN
    if (c > kCellLimit) c = kCellLimit;
    return static_cast<int32_t>(c);
}

uint32_t FallItemManager::BucketOf(int32_t cx, int32_t cy) const {
    uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cy) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & bucketMask_;
}

void FallItemManager::GridInsert(int32_t s) {
    // Chains stay short: the table grows with the drops in play (rare, amortised).
    if (static_cast<size_t>(inPlay_) > 2 * heads_.size()) Regrid(cellSize_, heads_.size() * 4);
    Slot& slot = slots_[static_cast<size_t>(s)];
    const uint32_t b = BucketOf(CellOf(slot.pos.x), CellOf(slot.pos.y));
    slot.bucket = static_cast<int32_t>(b);
    slot.prev = -1;
    slot.next = heads_[b];
    if (slot.next >= 0) slots_[static_cast<size_t>(slot.next)].prev = s;
    heads_[b] = s;
}

void FallItemManager::GridRemove(int32_t s) {
    Slot& slot = slots_[static_cast<size_t>(s)];
    if (slot.bucket < 0) return;
    if (slot.prev >= 0)
        slots_[static_cast<size_t>(slot.prev)].next = slot.next;
    else
        heads_[static_cast<size_t>(slot.bucket)] = slot.next;
    if (slot.next >= 0) slots_[static_cast<size_t>(slot.next)].prev = slot.prev;
    slot.bucket = -1;
    slot.next = slot.prev = -1;
}

void FallItemManager::Regrid(float cell, size_t buckets) {
    size_t size = 1;
    while (size < buckets) size <<= 1;
    cellSize_ = cell;
    invCell_ = 1.0f / cell;
    heads_.assign(size, -1);
    bucketMask_ = static_cast<uint32_t>(size - 1);
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.kind < 0 || s.bucket < 0) continue;
        s.bucket = -1;
        const uint32_t b = BucketOf(CellOf(s.pos.x), CellOf(s.pos.y));
        s.bucket = static_cast<int32_t>(b);
        s.prev = -1;
        s.next = heads_[b];
        if (s.next >= 0) slots_[static_cast<size_t>(s.next)].prev = static_cast<int32_t>(i);
        heads_[b] = static_cast<int32_t>(i);
    }
}

}  // namespace ostra
