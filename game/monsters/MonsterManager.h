#pragma once
// Decides when and where monsters come into the battle and keeps the living ones. Stage mode:
// the stage's creation nodes owe monsters at rising rates, and the stage's boss comes at the
// stage time (killing it wins). Endless mode: each wave's monsters spread evenly over the wave.
// Every monster appears CreateBounds units from the hero; those left DragDis behind are brought
// back once a second. The living monsters of each frame are indexed for the weapons' nearest-
// monster queries.
//
// Its work is the battle frame's Monsters step: creation, every monster's own frame (effects,
// walking, flash and fade), then the index and the relocation. A kill leaves a hole in
// MonstersActive in O(1); the index pass closes the holes with the creation order kept.

#include "game/core/BattleUpdater.h"
#include "game/core/IMonsterManager.h"
#include "game/hero/IMonsterFinder.h"
#include "game/monsters/MonstersGrid.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace ostra {

class MonsterBase;
class MonsterInfo;
class ObjectPool;
class TBulletInfo;
enum class BulletType : int32_t;

class MonsterManager : public IMonsterManager, public IMonsterFinder, public BattleUpdater {
    OSTRA_COMPONENT(MonsterManager, IMonsterManager)
public:
    static constexpr float CreateBounds = 15;
    static constexpr float DragDis = 20;
    static constexpr float DragInteval = 1;

    /// The scene's monster manager, set when it is created; null when there is none.
    static MonsterManager* Instance();

    /// Every monster record by id (pointers into the monster table).
    std::map<int, const MonsterInfo*> MonsterInfoDic;
    /// The living monsters of this frame.
    MonstersGrid MonstersTree;
    /// Every monster in play, dying ones included, in creation order. A kill leaves a null
    /// hole until the next index pass.
    std::vector<engine::GameObject*> MonstersActive;
    /// The pool of each monster kind, by monster id.
    std::map<int, ObjectPool*> MonsterPools;
    float lastDragTime = 0;
    /// Stage mode: monsters owed per id (fractional).
    std::map<int, float> createDic;
    /// The boss created last.
    engine::Ref<engine::GameObject> _BossMonster;
    bool bBossCreate = false;

    void InitMonsterInfos() override;
    void InitMonsterPools() override;
    /// The record of `Id`, or null.
    const MonsterInfo* GetTemplById(int Id) const;
    /// One pooled monster of `id` at `position`, set up; null (logged once per id) when its
    /// record or template is missing.
    engine::GameObject* CreateMonsterInPos(int id, engine::Vector3 position);
    void RandomSplitMonster(int MonsterId, int MonsterNum, engine::Vector3 position, float Radius);
    void CreateBoss(int id) override;
    void KillMonster(engine::GameObject* monster);
    /// The up to FindCount monsters nearest to (position.x, position.y), nearest first (ties:
    /// the earlier created), written into `out` (the caller's buffer, reused).
    void FindNearestMosnter(engine::Vector3 position, int FindCount, std::vector<MonsterNode>& out) const;
    void FindNearestMosnter(const engine::GameObject* from, int FindCount,
                            std::vector<MonsterNode>& out) const;
    void FindNearestMosnter(engine::Vector3 position, int FindCount,
                            std::vector<engine::GameObject*>& out) override;
    /// The weapon record of that kind, or null.
    static const TBulletInfo* GetMonsterBulletObject(BulletType bulletType);
    /// A point r from `point` at a whole number of degrees drawn uniformly from 0 to 359.
    static engine::Vector3 CalculationRadian(engine::Vector3 point, float r);
    void ClearMonsterInfo() override;

    // The steps of a frame, in their order.
    void CreateMonsterWithTime();
    void CalcCurMonsterCreateInfo();
    static float CalcNodeCreateSpeed(const class MonsterCreateNodeInfo& node, float t);
    void UpdateBossState();
    void UpdateCreateMonsterEndless();
    /// Every monster's own frame, then the index of this frame's positions.
    void UpdateMonsters();
    void RebuildTree();
    void DragMonsterToPlayer();

    /// The monster components of MonstersActive, at the same places.
    const std::vector<MonsterBase*>& ActiveMonsters() const { return activeMonsters_; }
    /// Monsters in play now (holes not counted).
    int LivingCount() const { return livingCount_; }
    /// The hero's position of this frame (asked of the session once per frame).
    engine::Vector3 HeroPos();
    /// True the first time `what` is reported in this battle: a fault shared by many monsters
    /// (the projectile's record or template) is logged once, not once per monster.
    bool ReportOnce(std::string_view what);

    void BattleUpdate() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class MonsterBase;
    void Append(engine::GameObject* go, MonsterBase* monster);
    void Forget(MonsterBase* monster);

    std::vector<MonsterBase*> activeMonsters_;
    // Their transforms, at the same places: the tree pass reads each position one link away
    // instead of two (an object's transform never changes).
    std::vector<engine::Transform*> activeTransforms_;
    std::vector<MonsterNode> treeNodes_;
    std::vector<MonsterNode> queryNodes_;
    int livingCount_ = 0;
    bool holes_ = false;
    // Every boss created in this battle (an endless battle has several).
    std::vector<engine::Ref<engine::GameObject>> bosses_;
    // The endless wave being created, with what it still owes (the level run starts the next
    // wave's count at 0 before this step has created the last of the previous one).
    int waveNum_ = 0;
    int waveCreateNum_ = 0;
    int waveMonsterId_ = 0;
    int waveCreated_ = 0;
    bool bossUnmadeLogged_ = false;
    engine::Vector3 heroPos_{};
    int heroPosFrame_ = -1;
    std::set<int> reportedIds_;
    std::vector<std::string> reported_;
    static inline engine::Ref<MonsterManager> instance_;
};

}  // namespace ostra
