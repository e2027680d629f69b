/*
 * Brings monsters into a battle, runs them each frame and takes them out again. BattleUpdate
 * drives it: creation first (waves in the endless state, node rates and a boss otherwise), then
 * the monsters' own step, the rebuild of the query index and the relocation of stragglers. Both
 * creation paths end in Append, which fills three vectors that share one index; Forget empties a
 * place there and RebuildTree closes it. InitMonsterInfos has to fill the record dictionary before
 * a monster can be created.
 */
#include "game/monsters/MonsterManager.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/BulletTemplate.h"
#include "game/data/BulletType.h"
#include "game/data/MonsterCreateNodeTemplate.h"
#include "game/data/MonsterTemplate.h"
#include "game/data/OstraLevelTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/framework/OrvResManager.h"
#include "game/monsters/MonsterBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/MemoryHints.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace ostra {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

MonsterManager* MonsterManager::Instance() { return instance_.Get(); }

void MonsterManager::Awake() {
    instance_ = this;
    MonstersTree.Clear();
    MonstersActive.clear();
    activeMonsters_.clear();
    activeTransforms_.clear();
    createDic.clear();
    bBossCreate = false;
}

void MonsterManager::OnEnable() { JoinBattleStep(BattleStep::Monsters); }
void MonsterManager::OnDisable() { LeaveBattleStep(); }

void MonsterManager::OnDestroy() {
    // The monsters outlive the manager only by the rest of this frame; they must not call back.
    for (MonsterBase* m : activeMonsters_)
        if (m) m->activeIndex_ = -1;
    // Another manager may have put itself in instance_ by its own Awake, so only the current
    // holder clears it.
    if (instance_.Get() == this) instance_ = nullptr;
}

engine::Vector3 MonsterManager::HeroPos() {
    const int frame = engine::Time::frameCount();
    if (frame != heroPosFrame_) {
        // The frame is marked even when there is no session; the last known position then serves
        // for the whole frame.
        heroPosFrame_ = frame;
        if (GameManager* game = GameManager::Instance()) heroPos_ = game->GetPlayerPos();
    }
    return heroPos_;
}

bool MonsterManager::ReportOnce(std::string_view what) {
    for (const std::string& r : reported_)
        if (r == what) return false;
    reported_.emplace_back(what);
    return true;
}

void MonsterManager::InitMonsterInfos() {
    MonsterInfoDic.clear();
    TemplateManager* templates = TemplateManager::Instance();
    MonsterTemplate* table = templates ? templates->GetTemp<MonsterTemplate>() : nullptr;
    if (!table) return;
    std::vector<const MonsterInfo*> all;
    table->GetMonsterInfoItems(all);
    // If two records share an id, the later one in the table's list wins.
    for (const MonsterInfo* info : all) MonsterInfoDic[info->id()] = info;
}

void MonsterManager::InitMonsterPools() {
    MonsterPools.clear();
    // A new battle starts from its own wave: nothing is owed from the last one.
    waveNum_ = 0;
    waveCreateNum_ = 0;
    waveMonsterId_ = 0;
    waveCreated_ = 0;
    createDic.clear();
    lastDragTime = 0;
    bossUnmadeLogged_ = false;
    reported_.clear();
}

const MonsterInfo* MonsterManager::GetTemplById(int Id) const {
    auto it = MonsterInfoDic.find(Id);
    return it == MonsterInfoDic.end() ? nullptr : it->second;
}

engine::Vector3 MonsterManager::CalculationRadian(engine::Vector3 point, float r) {
    const int a = engine::Random::Range(0, 360);
    const float rad = static_cast<float>(a) * kDegToRad;
    // With an angle of 90 degrees and r = 15, the point (2, 3) gives about (2, 18). The z of the
    // point is kept.
    return {point.x + r * std::cos(rad), point.y + r * std::sin(rad), point.z};
}

void MonsterManager::Append(engine::GameObject* go, MonsterBase* monster) {
    // The index is the size before the push, so it names the place the three vectors are about to
    // fill. They must grow together, or an index would point at different monsters in each.
    monster->activeIndex_ = static_cast<int32_t>(MonstersActive.size());
    MonstersActive.push_back(go);
    activeMonsters_.push_back(monster);
    activeTransforms_.push_back(go->transform());
    ++livingCount_;
}

void MonsterManager::Forget(MonsterBase* monster) {
    const int32_t i = monster->activeIndex_;
    // An index of -1, or a place now held by another monster, means this one is not in the lists.
    // A second call for the same monster therefore changes nothing, and livingCount_ drops once
    // per monster.
    if (i < 0 || static_cast<size_t>(i) >= activeMonsters_.size() ||
        activeMonsters_[static_cast<size_t>(i)] != monster)
        return;
    // The place is emptied rather than erased, so the other monsters' indices stay right and a
    // loop over the vectors can go on. MonstersTree is not touched: until the next RebuildTree a
    // query can still answer this object.
    MonstersActive[static_cast<size_t>(i)] = nullptr;
    activeMonsters_[static_cast<size_t>(i)] = nullptr;
    activeTransforms_[static_cast<size_t>(i)] = nullptr;
    monster->activeIndex_ = -1;
    --livingCount_;
    holes_ = true;
}

engine::GameObject* MonsterManager::CreateMonsterInPos(int id, engine::Vector3 position) {
    const MonsterInfo* record = GetTemplById(id);
    if (!record) {
        if (reportedIds_.insert(id).second)
            OstraDebug::Error("CreateMonsterInPos: no monster record of id " + std::to_string(id));
        return nullptr;
    }
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!pooler) return nullptr;
    auto pool = MonsterPools.find(id);
    // The first monster of an id loads the template and makes the pool; later ones go straight to
    // the spawn.
    if (pool == MonsterPools.end()) {
        OrvResManager* res = OrvResManager::Instance();
        engine::GameObject* templ =
            res ? res->LoadTemplate("Prefab/Monsters/" + record->prefabPath()) : nullptr;
        // A template without a MonsterBase is refused here because the spawned object's component
        // is used below without a check.
        if (!templ || !templ->GetComponent<MonsterBase>()) {
            if (reportedIds_.insert(id).second)
                OstraDebug::Error("CreateMonsterInPos: monster " + std::to_string(id) +
                                  " has no template at Prefab/Monsters/" + record->prefabPath());
            return nullptr;
        }
        pool = MonsterPools.emplace(id, pooler->CreateObjectPool(templ, 50)).first;
    }
    if (!pool->second || !pool->second->ObjectToPool) return nullptr;
    engine::GameObject* go = pooler->Spawn(pool->second->ObjectToPool.Get(), position);
    if (!go) return nullptr;
    go->SetTag("monster");
    MonsterBase* monster = go->GetComponent<MonsterBase>();
    // The monster is set up for this id before Append makes it visible to the frame's loops.
    monster->InitInfo(id);
    Append(go, monster);
    return go;
}

void MonsterManager::RandomSplitMonster(int MonsterId, int MonsterNum, engine::Vector3 position,
                                        float Radius) {
    // The angle is drawn anew for each monster, so they scatter over the circle around the
    // position. A count of 0 or less creates none.
    for (int i = 0; i < MonsterNum; ++i) CreateMonsterInPos(MonsterId, CalculationRadian(position, Radius));
}

void MonsterManager::CreateBoss(int id) {
    const engine::Vector3 place = CalculationRadian(HeroPos(), CreateBounds);
    const MonsterInfo* record = GetTemplById(id);
    if (!record) {
        if (reportedIds_.insert(id).second)
            OstraDebug::Error("CreateBoss: no monster record of id " + std::to_string(id));
        return;
    }
    OrvResManager* res = OrvResManager::Instance();
    // A boss record's path is used as it stands, while CreateMonsterInPos puts the monster folder
    // in front of its own.
    engine::GameObject* templ = res ? res->LoadTemplate(record->prefabPath()) : nullptr;
    if (!templ || !templ->GetComponent<MonsterBase>()) {
        if (reportedIds_.insert(id).second)
            OstraDebug::Error("CreateBoss: boss " + std::to_string(id) + " has no template at " +
                              record->prefabPath());
        return;
    }
    GameManager* game = GameManager::Instance();
    engine::GameObject* root = game ? game->GetWorldRoot() : nullptr;
    engine::GameObject* boss = engine::Instantiate(templ, root ? root->transform() : nullptr);
    boss->SetActive(true);
    _BossMonster = boss;
    // A boss is instantiated directly and belongs to no entry of MonsterPools, so this list is
    // what lets ClearMonsterInfo destroy it. _BossMonster alone would lose the earlier bosses of
    // an endless battle.
    bosses_.push_back(boss);
    boss->transform()->SetPosition(place);
    MonsterBase* monster = boss->GetComponent<MonsterBase>();
    monster->InitInfo(id);
    Append(boss, monster);
}

void MonsterManager::KillMonster(engine::GameObject* monster) {
    if (!monster) return;
    // Without a pooler the object is only switched off, which is also the sign UpdateBossState
    // reads as the boss's death.
    if (ObjectPooler* pooler = ObjectPooler::Instance())
        pooler->Despawn(monster);
    else
        monster->SetActive(false);
    if (MonsterBase* m = monster->GetComponent<MonsterBase>()) Forget(m);
    if (LevelManager* level = LevelManager::Instance()) level->MonsterKillNum += 1;
}

void MonsterManager::FindNearestMosnter(engine::Vector3 position, int FindCount,
                                        std::vector<MonsterNode>& out) const {
    MonstersTree.Nearest({position.x, position.y}, FindCount, out);
}

void MonsterManager::FindNearestMosnter(const engine::GameObject* from, int FindCount,
                                        std::vector<MonsterNode>& out) const {
    if (!from) {
        out.clear();
        return;
    }
    FindNearestMosnter(from->transform()->position(), FindCount, out);
}

void MonsterManager::FindNearestMosnter(engine::Vector3 position, int FindCount,
                                        std::vector<engine::GameObject*>& out) {
    // The grid writes nodes, so they go through queryNodes_, a member kept to reuse its memory.
    // That is why this overload is not const.
    MonstersTree.Nearest({position.x, position.y}, FindCount, queryNodes_);
    out.clear();
    for (const MonsterNode& n : queryNodes_) out.push_back(n.value);
}

const TBulletInfo* MonsterManager::GetMonsterBulletObject(BulletType bulletType) {
    TemplateManager* templates = TemplateManager::Instance();
    BulletTemplate* table = templates ? templates->GetTemp<BulletTemplate>() : nullptr;
    return table ? table->GetTBulletInfo(static_cast<int>(bulletType)) : nullptr;
}

float MonsterManager::CalcNodeCreateSpeed(const MonsterCreateNodeInfo& node, float t) {
    const float span = static_cast<float>(node.endTime() - node.startTime());
    // A straight line from minSpeed at the start to maxSpeed at the end. For speeds 1 to 3 over
    // the times 10 to 20, t = 15 gives 1 + 2 / 10 * 5 = 2 monsters per second. The node must have
    // a length above 0, as the division needs it.
    return node.minSpeed() +
           (node.maxSpeed() - node.minSpeed()) / span * (t - static_cast<float>(node.startTime()));
}

void MonsterManager::CalcCurMonsterCreateInfo() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    const float t = level->LevelRunTime;
    const float dt = engine::Time::deltaTime();
    for (const MonsterCreateNodeInfo* node : level->MonsterCreateNodes()) {
        // Both ends are excluded, so a node that starts and ends at the same time never passes and
        // the speed's division by its length stays defined.
        if (!(static_cast<float>(node->startTime()) < t && t < static_cast<float>(node->endTime()))) continue;
        // Speed times frame time is a fraction of a monster, and the fractions add up over the
        // frames. Nodes that are active together for the same monster id share one debt.
        createDic[node->monsterId()] += CalcNodeCreateSpeed(*node, t) * dt;
    }
}

void MonsterManager::CreateMonsterWithTime() {
    CalcCurMonsterCreateInfo();
    for (auto& [id, owed] : createDic) {
        if (owed < 1) continue;
        // A debt of 1.4 creates 1 and leaves 0.4; 1.5 creates 2 and leaves -0.5, so the next
        // monster comes that much later. Rounding thus shifts single monsters in time but does not
        // change the total owed.
        const int n = static_cast<int>(std::nearbyint(owed));  // halves to the even neighbour
        for (int i = 0; i < n; ++i) CreateMonsterInPos(id, CalculationRadian(HeroPos(), CreateBounds));
        owed -= static_cast<float>(n);
    }
}

void MonsterManager::UpdateBossState() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    if (!bBossCreate) {
        const LevelInfo* stage = level->CurLevelInfo;
        // The boss waits until the run time reaches the stage's levelTime.
        if (!stage || level->LevelRunTime < static_cast<float>(stage->levelTime())) return;
        CreateBoss(stage->bossId());
        // Set whether or not CreateBoss succeeded, so creation is tried once and not in every
        // frame; a failure is handled just below.
        bBossCreate = true;
    }
    if (!_BossMonster) {
        // Never created (no record or template): the stage cannot be won.
        if (!bossUnmadeLogged_) {
            bossUnmadeLogged_ = true;
            OstraDebug::Error(
                "UpdateBossState: the stage's boss could not be created; the stage cannot be won");
        }
        return;
    }
    // A boss that exists but is inactive has been killed. The bLevelFinish test keeps the win from
    // being announced again in the following frames.
    if (!_BossMonster->activeSelf() && !level->bLevelFinish) level->LevelFinish(true);
}

void MonsterManager::UpdateCreateMonsterEndless() {
    LevelManager* level = LevelManager::Instance();
    // Wave numbers count from 1; at 0 or less no wave has begun.
    if (!level || level->CurWaveNum <= 0) return;
    const ostra::MonsterCreateInfo& wave = level->MonsterCreateInfo();
    if (level->CurWaveNum != waveNum_) {
        // The wave changed this frame: the last one first gets what it still owes.
        for (; waveNum_ > 0 && waveCreated_ < waveCreateNum_; ++waveCreated_)
            CreateMonsterInPos(waveMonsterId_, CalculationRadian(HeroPos(), CreateBounds));
        // The wave's values are copied because the level's own describe the new wave as soon as
        // the number changes, and the catch-up loop above needs those of the old one.
        waveNum_ = level->CurWaveNum;
        waveCreateNum_ = wave.createNum;
        waveMonsterId_ = wave.monsterId;
        waveCreated_ = level->CurWaveCreateNum;
    }
    // Time since this wave began, as wave n starts at (n - 1) * UPGRADE_TIME. Wave 3 starts after
    // two full periods.
    const float into = level->LevelRunTime -
                       static_cast<float>(waveNum_ * LevelManager::UPGRADE_TIME - LevelManager::UPGRADE_TIME);
    // The number that should exist by now, in proportion to the time passed. Halfway through a
    // wave of 30 it is 15. The cap holds when the run time passes the wave's end before the wave
    // number changes.
    const int target =
        std::min(waveCreateNum_, static_cast<int>(into / static_cast<float>(LevelManager::UPGRADE_TIME) *
                                                  static_cast<float>(waveCreateNum_)));
    // A long frame creates all the monsters that fell due in it. An attempt counts even if
    // CreateMonsterInPos returned null, so a missing template cannot keep this loop running.
    for (; waveCreated_ < target; ++waveCreated_) {
        CreateMonsterInPos(waveMonsterId_, CalculationRadian(HeroPos(), CreateBounds));
        // The level's counter follows only the current wave; the catch-up loop above leaves it
        // alone because it already belongs to the new one.
        level->CurWaveCreateNum += 1;
    }
}

void MonsterManager::UpdateMonsters() {
    // The crowd's objects lie wherever their pools made them: each monster's frame reads its
    // component and its transform (kept beside it, so its object is not on the way), and a
    // large crowd waits on memory for each in turn. The loop asks for them a few monsters
    // ahead, so the reads of one monster overlap the work on another. (A move reads nothing of
    // the children while none of them was read since the last move.)
    constexpr size_t kComponent = 12, kTransform = 8;
    // The hero does not move during the crowd's step: its position is read once.
    GameManager* game = GameManager::Instance();
    const engine::Vector3 hero = game ? game->GetPlayerPos() : engine::Vector3{};
    // Without a session the monsters get a null target instead of a made-up position.
    const engine::Vector3* walkTo = game ? &hero : nullptr;
    // The count is taken before the loop: a monster appended while it runs gets its first step in
    // the next frame. Access goes by index because an append may move the vectors' storage.
    const size_t n = activeMonsters_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kComponent < n)
            if (const MonsterBase* a = activeMonsters_[i + kComponent])
                engine::hints::Prefetch(a, sizeof(MonsterBase));
        if (i + kTransform < n)
            if (const engine::Transform* t = activeTransforms_[i + kTransform])
                engine::hints::Prefetch(t, sizeof(engine::Transform));
        // The entry is read again at its turn, since an earlier monster's step may have emptied
        // it.
        if (MonsterBase* m = activeMonsters_[i]) m->MonsterUpdate(walkTo, activeTransforms_[i]);
    }
}

void MonsterManager::RebuildTree() {
    // Close the holes of this frame's kills, creation order kept.
    if (holes_) {
        size_t w = 0;
        for (size_t r = 0; r < activeMonsters_.size(); ++r) {
            MonsterBase* m = activeMonsters_[r];
            if (!m) continue;
            // The write place never passes the read place, so the vectors can be packed in
            // themselves. From A, hole, C, D the result is A, C, D, with C now at index 1. The
            // stored index must change too, or Forget would not find the monster.
            m->activeIndex_ = static_cast<int32_t>(w);
            activeMonsters_[w] = m;
            MonstersActive[w] = MonstersActive[r];
            activeTransforms_[w] = activeTransforms_[r];
            ++w;
        }
        activeMonsters_.resize(w);
        MonstersActive.resize(w);
        activeTransforms_.resize(w);
        holes_ = false;
    }
    treeNodes_.resize(MonstersActive.size());
    // No holes are left here, so the transforms can be read without a null check. A node's index
    // is its creation order, which the grid uses to settle ties.
    for (size_t i = 0; i < MonstersActive.size(); ++i) {
        const engine::Vector3 p = activeTransforms_[i]->position();
        treeNodes_[i] = {{p.x, p.y}, MonstersActive[i]};
    }
    MonstersTree.Build(treeNodes_.data(), static_cast<int>(treeNodes_.size()));
}

void MonsterManager::DragMonsterToPlayer() {
    lastDragTime += engine::Time::deltaTime();
    if (lastDragTime < DragInteval) return;
    // Subtracting the interval instead of setting 0 keeps the surplus: at 1.02 seconds, 0.02 count
    // towards the next round.
    lastDragTime -= DragInteval;
    const engine::Vector3 h = HeroPos();
    for (engine::Transform* t : activeTransforms_) {
        if (!t) continue;
        const engine::Vector3 p = t->position();
        // This vector points from the monster to the hero, so adding it to the hero's position
        // lands on the far side. With the hero at (0, 0) and a monster at (-30, 40), the distance
        // is 50 and the new place is (12, -16), DragDis from the hero and opposite to where it
        // was.
        const engine::Vector2 to{h.x - p.x, h.y - p.y};
        const float d = to.magnitude();
        // Besides sparing the near monsters, this keeps d well above 0 for the division below.
        if (d < DragDis) continue;
        t->SetPosition({h.x + DragDis * to.x / d, h.y + DragDis * to.y / d, 0});
    }
}

void MonsterManager::BattleUpdate() {
    GameManager* game = GameManager::Instance();
    // Idle unless it is the session's monster manager (a test may wire another in its place).
    if (!game || !game->IsGameRunning() || game->monsterManager.Get() != this) return;
    if (game->state == GameState::Endless) {
        UpdateCreateMonsterEndless();
    } else {
        CreateMonsterWithTime();
        UpdateBossState();
    }
    // Creation comes first, so new monsters take their first step and enter the index in the same
    // frame. The index is built before the relocation, so it holds the places the monsters had
    // walked to.
    UpdateMonsters();
    RebuildTree();
    DragMonsterToPlayer();
}

void MonsterManager::ClearMonsterInfo() {
    // With the index at -1, a later Forget of one of these monsters returns early and cannot empty
    // a place of the next battle.
    for (MonsterBase* m : activeMonsters_)
        if (m) m->activeIndex_ = -1;
    MonstersActive.clear();
    activeMonsters_.clear();
    activeTransforms_.clear();
    livingCount_ = 0;
    holes_ = false;
    createDic.clear();
    MonstersTree.Clear();
    // Every boss of the battle, not only the last one.
    for (engine::Ref<engine::GameObject>& boss : bosses_)
        if (boss) engine::Destroy(boss.Get());
    bosses_.clear();
    _BossMonster = nullptr;
    bBossCreate = false;
    // At 0 the next endless update takes its wave as a first one and owes nothing for an earlier
    // wave.
    waveNum_ = 0;
    waveCreated_ = 0;
    waveCreateNum_ = 0;
}

}  // namespace ostra
