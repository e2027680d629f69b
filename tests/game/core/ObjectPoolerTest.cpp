/*
 * Runs the object pooler in a live engine scene and follows copies of a template from the filling
 * of a pool through Spawn and Despawn to a reset. The fixture supplies a pooler and two detached
 * templates; one carries a probe that counts the pool's callbacks and notes the state its object
 * had when they came. Whether a copy is free shows in its active flag, and the pool's counters
 * tell reuse from growth. Destroy takes effect with a later frame, which is why several tests step
 * one before they look.
 */
#include "game/core/IPoolable.h"
#include "game/core/ObjectPooler.h"

#include "support/EngineFixture.h"

#include "engine/core/Scene.h"
#include "engine/resources/Prefab.h"

#include <algorithm>
#include <set>

using namespace engine;
using namespace ostra;
using ostra_test::EngineFixture;

// Records what the pool tells it, and what its object looked like at that moment.
class PoolProbe : public Component, public IPoolable {
    OSTRA_COMPONENT(PoolProbe, Component)
public:
    // Copies carry their own probe, so the two counters speak for one copy and not for the whole
    // pool.
    int spawns = 0;
    int despawns = 0;
    bool activeAtSpawn = false;
    bool activeAtDespawn = false;
    Vector3 positionAtSpawn{};
    // The state has to be read here, during the call; afterwards the copy is active and in place
    // whatever order the pool worked in.
    void Spawn() override {
        ++spawns;
        activeAtSpawn = gameObject()->activeSelf();
        positionAtSpawn = transform()->position();
    }
    void Despawn() override {
        ++despawns;
        activeAtDespawn = gameObject()->activeSelf();
    }
};

namespace {

// The templates are detached and owned by the fixture, while the pooler belongs to its game
// object. The raw pointer is therefore dead once a test has destroyed that object and stepped a
// frame.
class Pools : public EngineFixture {
protected:
    void SetUp() override {
        GameObject* host = GameObject::Create("Pooler");
        pooler = host->AddComponent<ObjectPooler>();
        bullet = GameObject::CreateDetached("Bullet");
        bullet->AddComponent<PoolProbe>();
        other = GameObject::CreateDetached("Coin");
    }
    // Copies of a pool that are inactive and known to the map.
    int FreeCopies(const ObjectPool& pool) const {
        // The reference is tested first because a copy destroyed without the pool's knowledge
        // leaves an empty one in the list.
        return static_cast<int>(std::count_if(
            pool.Items.begin(), pool.Items.end(),
            [](const PooledObjectContainer& c) { return c.Object && !c.Object->activeSelf(); }));
    }

    ObjectPooler* pooler = nullptr;
    std::unique_ptr<GameObject> bullet;
    std::unique_ptr<GameObject> other;
};

}  // namespace

TEST_F(Pools, TheSceneHasOnePoolerReachedThroughInstance) {
    EXPECT_EQ(ObjectPooler::Instance(), pooler);
    Destroy(pooler->gameObject());
    Frame();
    EXPECT_EQ(ObjectPooler::Instance(), nullptr);
}

TEST_F(Pools, SpawnOfATemplateWithoutPoolMakesOneOf25AndHandsOutACopy) {
    LogCapture log;
    GameObject* copy = pooler->Spawn(bullet.get(), {3, 4, 0}, Quaternion::Euler({0, 0, 90}));
    ASSERT_TRUE(copy);
    EXPECT_EQ(log.Count(LogLevel::Info, "Dynamically creating pool for prefab Bullet"), 1);

    // A pool is found by the instance id of its template, not by its name.
    ObjectPool* pool = pooler->GetPoolForTemplate(bullet->GetInstanceID());
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->PoolName, "Bullet");
    EXPECT_EQ(pool->AmountToPool, 25);
    EXPECT_EQ(pool->Items.size(), 25u);
    // One copy has been handed out of 25, so Recycles is 1 and 24 copies stay free.
    EXPECT_EQ((std::tuple{pool->Created, pool->Recycles, pool->Expands}), (std::tuple{25, 1, 0}));
    EXPECT_EQ(FreeCopies(*pool), 24);
    EXPECT_EQ(pooler->Map().size(), 25u);

    auto* probe = copy->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->spawns, 1);
    EXPECT_TRUE(probe->activeAtSpawn) << "Spawn() comes after activation";
    EXPECT_FLOAT_EQ(probe->positionAtSpawn.x, 3) << "and after placing";
    EXPECT_NEAR(copy->transform()->eulerAngles().z, 90, 1e-3);
    // Compares addresses: moving the copy to the end of the list must leave the map pointing at
    // the same container.
    EXPECT_EQ(&pool->Items.back(), pooler->GetContainer(copy->GetInstanceID()))
        << "the copy handed out goes last";

    // Copies hang under the pool's parent, which hangs under the root.
    GameObject* parent = copy->parentObject();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->name(), "Bullet");
    ASSERT_TRUE(parent->parentObject());
    EXPECT_EQ(parent->parentObject()->name(), pooler->RootPoolName);
}

TEST_F(Pools, AFullPoolGrowsByOneCopyWhenAllAreInUse) {
    ObjectPool* pool = pooler->CreateObjectPool(bullet.get(), 50);
    std::set<GameObject*> handedOut;
    for (int i = 0; i < 50; ++i) handedOut.insert(pooler->Spawn(bullet.get(), {}));
    EXPECT_EQ(handedOut.size(), 50u) << "each free copy once";
    EXPECT_EQ(pool->Expands, 0);

    GameObject* extra = pooler->Spawn(bullet.get(), {});
    ASSERT_TRUE(extra);
    EXPECT_FALSE(handedOut.count(extra));
    // The fifty copies that were waiting count as recycles. The 51st was made on demand and counts
    // as an expansion instead.
    EXPECT_EQ((std::tuple{pool->Created, pool->Recycles, pool->Expands}), (std::tuple{51, 50, 1}));
    EXPECT_EQ(pool->Items.size(), 51u);
    EXPECT_EQ(pooler->GetContainer(extra->GetInstanceID())->Spawns, 1);
}

TEST_F(Pools, PutBackCopiesAreHandedOutAgainRoundRobin) {
    ObjectPool* pool = pooler->CreateObjectPool(bullet.get(), 4);
    std::vector<GameObject*> copies;
    for (int i = 0; i < 4; ++i) copies.push_back(pooler->Spawn(bullet.get(), {}));
    // Back in a scrambled order; they are handed out again in the order they came back, and no
    // busy copy is looked at on the way.
    pooler->Despawn(copies[2]);
    pooler->Despawn(copies[0]);
    auto* probe = copies[2]->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->despawns, 1);
    EXPECT_TRUE(probe->activeAtDespawn) << "Despawn() comes before deactivation";
    EXPECT_FALSE(copies[2]->activeSelf());

    GameObject* first = pooler->Spawn(bullet.get(), {});
    GameObject* second = pooler->Spawn(bullet.get(), {});
    EXPECT_EQ(first, copies[2]);
    EXPECT_EQ(second, copies[0]);
    EXPECT_EQ(pool->Expands, 0);
    // Four first uses and two reuses.
    EXPECT_EQ(pool->Recycles, 6);
    PooledObjectContainer* c2 = pooler->GetContainer(copies[2]->GetInstanceID());
    EXPECT_EQ((std::tuple{c2->Spawns, c2->Despawns, c2->Cycles, c2->TimesSelected}),
              (std::tuple{2, 1, 2, 2}));
    // Copies 1 and 3 are still in use here. Searching the list for a free copy would have passed
    // them and counted a skip; taking the next free one from the queue does not.
    int skipped = 0;
    for (const auto& c : pool->Items) skipped += c.TimesSkipped;
    EXPECT_EQ(skipped, 0) << "the free copies are found without passing over busy ones";
}

// The queue holds c[1] once and then c[0]. The first Spawn takes c[1]; the second finds c[0]
// active, counts one skip, has nothing left and grows the pool by a new copy.
TEST_F(Pools, TheFreeQueueHandsEachPutBackCopyOutOnceWhateverHappensBehindItsBack) {
    ObjectPool* pool = pooler->CreateObjectPool(bullet.get(), 3);
    std::vector<GameObject*> c;
    for (int i = 0; i < 3; ++i) c.push_back(pooler->Spawn(bullet.get(), {}));
    // Put back twice: still one place in the queue, so it is not handed out to two holders.
    pooler->Despawn(c[1]);
    pooler->Despawn(c[1]);
    // Put back, then taken into use again without the pool: passed over, not handed out.
    pooler->Despawn(c[0]);
    c[0]->SetActive(true);
    GameObject* a = pooler->Spawn(bullet.get(), {});
    GameObject* b = pooler->Spawn(bullet.get(), {});
    EXPECT_EQ(a, c[1]);
    EXPECT_NE(b, c[1]);
    EXPECT_NE(b, c[0]);
    EXPECT_EQ(pool->Expands, 1);
    EXPECT_EQ(pooler->GetContainer(c[0]->GetInstanceID())->TimesSkipped, 1);
    // Put back properly, it serves again.
    pooler->Despawn(c[0]);
    EXPECT_EQ(pooler->Spawn(bullet.get(), {}), c[0]);
    EXPECT_EQ(pool->Expands, 1);
}

TEST_F(Pools, DespawnOfAnObjectNoPoolMadeOnlyDeactivatesIt) {
    pooler->CreateObjectPool(bullet.get(), 3);
    GameObject* boss = GameObject::Create("Boss");
    auto* probe = boss->AddComponent<PoolProbe>();
    pooler->Despawn(boss);
    // Null is accepted and does nothing.
    pooler->Despawn(nullptr);
    EXPECT_FALSE(boss->activeSelf());
    // The boss has a poolable component, but the callback goes only to copies the pooler has a
    // container for.
    EXPECT_EQ(probe->despawns, 0);
    for (const auto& c : pooler->GetPoolForTemplate(bullet->GetInstanceID())->Items) EXPECT_EQ(c.Despawns, 0);
}

TEST_F(Pools, AnExistingPoolIsReturnedWhateverTheAmount) {
    ObjectPool* small = pooler->CreateObjectPool(bullet.get(), 25);
    LogCapture log;
    EXPECT_EQ(pooler->CreateObjectPool(bullet.get(), 50), small);
    // The request for 50 neither enlarges the pool nor makes a second one.
    EXPECT_EQ(small->Items.size(), 25u);
    EXPECT_EQ(log.Count(LogLevel::Info, "Dynamically creating pool"), 0);
    EXPECT_EQ(pooler->Pools.size(), 1u);
    // A pool of no copies is still found again rather than made anew.
    ObjectPool* empty = pooler->CreateObjectPool(other.get(), 0);
    EXPECT_EQ(pooler->CreateObjectPool(other.get(), 0), empty);
    EXPECT_EQ(pooler->Pools.size(), 2u);
}

TEST_F(Pools, CopiesDestroyedBehindThePoolsBackAreDroppedByTheSearch) {
    ObjectPool* pool = pooler->CreateObjectPool(bullet.get(), 3);
    GameObject* victim = pool->Items.front().Object.Get();
    // Read now, because the pointer may not be used once the object is gone.
    int victimId = victim->GetInstanceID();
    Destroy(victim);
    Frame();
    GameObject* got = pooler->Spawn(bullet.get(), {});
    ASSERT_TRUE(got);
    // The dead copy is dropped from the list and the map, and one of the two left is handed out
    // without growth.
    EXPECT_EQ(pool->Items.size(), 2u);
    EXPECT_EQ(pooler->GetContainer(victimId), nullptr);
    EXPECT_EQ(pooler->Map().size(), 2u);

    // A copy whose destruction is still pending is not handed out either.
    GameObject* dying = nullptr;
    for (auto& c : pool->Items)
        if (!c.Object->activeSelf()) dying = c.Object.Get();
    ASSERT_TRUE(dying);
    // No frame follows, so the object still exists. It was the only free copy, so refusing it
    // forces the pool to grow.
    Destroy(dying);
    GameObject* next = pooler->Spawn(bullet.get(), {});
    EXPECT_NE(next, dying);
    EXPECT_EQ(pool->Expands, 1);
}

TEST_F(Pools, APoolThatMayNotGrowRunsDry) {
    // The last argument forbids growth. A pool added to the list by hand has no copies until
    // CreatePools fills it.
    auto pool = std::make_unique<ObjectPool>(bullet.get(), "Fixed", 2, false);
    ObjectPool* fixed = pool.get();
    pooler->Pools.push_back(std::move(pool));
    pooler->CreatePools();
    EXPECT_TRUE(pooler->Spawn(bullet.get(), {}));
    EXPECT_TRUE(pooler->Spawn(bullet.get(), {}));
    EXPECT_EQ(pooler->Spawn(bullet.get(), {}), nullptr);
    EXPECT_EQ(fixed->Items.size(), 2u);
}

TEST_F(Pools, APoolWithoutTemplateFailsWithItsNameAndOthersStillFill) {
    // Put in front of the good pool, so the test shows that the error does not end the filling
    // loop.
    pooler->Pools.push_back(std::make_unique<ObjectPool>(nullptr, "Orphan", 5));
    pooler->CreateObjectPool(bullet.get(), 2);
    // Starts after the setup, so the one error counted comes from the reset.
    LogCapture log;
    pooler->Reset();
    EXPECT_EQ(log.Count(LogLevel::Error, "Object pool entry 'Orphan' needs a prefab attached"), 1);
    EXPECT_EQ(pooler->Pools[0]->Items.size(), 0u);
    EXPECT_EQ(pooler->Pools[1]->Items.size(), 2u);
}

TEST_F(Pools, ResetRefillsEveryPoolWithFreshInactiveCopies) {
    ObjectPool* bullets = pooler->CreateObjectPool(bullet.get(), 3);
    ObjectPool* coins = pooler->CreateObjectPool(other.get(), 2);
    std::vector<Ref<GameObject>> old;
    for (int i = 0; i < 5; ++i) old.emplace_back(pooler->Spawn(bullet.get(), {}));  // grows to 5
    ASSERT_EQ(bullets->Items.size(), 5u);

    pooler->Reset();
    // Lets the destruction of the five old copies take effect before their references are checked.
    Frame();
    for (auto& o : old) EXPECT_FALSE(o) << "the old copies are destroyed";
    EXPECT_EQ(pooler->CreateObjectPool(bullet.get(), 9), bullets) << "the same pool objects stay";
    // Back to the configured three; the two copies added by growth are not made again.
    ASSERT_EQ(bullets->Items.size(), 3u);
    ASSERT_EQ(coins->Items.size(), 2u);
    EXPECT_EQ(FreeCopies(*bullets), 3);
    EXPECT_EQ(FreeCopies(*coins), 2);

    // The map must hold exactly the ids of the new copies. A leftover id would be an entry for a
    // destroyed object, and a missing one would make Despawn treat a pooled copy as foreign.
    std::set<int> expected;
    for (ObjectPool* p : {bullets, coins})
        for (auto& c : p->Items) {
            expected.insert(c.ObjectId);
            EXPECT_EQ(c.Pool, p);
            EXPECT_EQ(c.Cycles, 0);
        }
    std::set<int> mapped;
    for (auto& [id, c] : pooler->Map()) mapped.insert(id);
    EXPECT_EQ(mapped, expected);
    // The parent objects were kept and found again by name.
    EXPECT_EQ(bullets->Items.front().Object->parentObject()->name(), "Bullet");
}

TEST_F(Pools, ASceneLoadResetsThePools) {
    // The pooler has to survive the scene change itself, or nothing would be left to refill the
    // pools.
    DontDestroyOnLoad(pooler->gameObject());
    ObjectPool* pool = pooler->CreateObjectPool(bullet.get(), 4);
    Ref<GameObject> old = pooler->Spawn(bullet.get(), {});
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("PoolTestEmpty"));
    EXPECT_EQ(log.Count(LogLevel::Info, "Resetting Object Pools"), 1);
    EXPECT_FALSE(old);
    EXPECT_EQ(pool->Items.size(), 4u);
    EXPECT_EQ(FreeCopies(*pool), 4);
    EXPECT_TRUE(pooler->Spawn(bullet.get(), {}));

    // A destroyed pooler stops listening.
    Destroy(pooler->gameObject());
    Frame();
    log.Clear();
    ASSERT_TRUE(SceneManager::LoadScene("PoolTestEmpty"));
    EXPECT_EQ(log.Count(LogLevel::Info, "Resetting Object Pools"), 0);
}

TEST_F(Pools, ASceneCanConfigurePoolsThatFillWhenItLoads) {
    ostra_test::TempDir dir;
    dir.Write("Prefab/Spark.prefab.json", R"({"name": "Spark", "components": [{"type": "PoolProbe"}]})");
    // Stays in force to the end of the test, because Prefab/Spark exists only under this folder.
    ostra_test::ScopedAssetsRoot root(dir.path());
    std::unique_ptr<GameObject> tmpl = Prefab::ParseTemplate(R"({
        "name": "Pools", "components": [{"type": "ObjectPooler", "RootPoolName": "AllPools",
            "Pools": [{"prefab": "Prefab/Spark", "name": "Sparks", "amount": 3, "expand": false}]}]
    })",
                                                             "Pools.prefab.json");
    ASSERT_TRUE(tmpl);
    // The fixture's pooler goes first, so the configured one is the only pooler in the scene.
    Destroy(pooler->gameObject());
    Frame();
    auto* configured = Instantiate(tmpl.get())->GetComponent<ObjectPooler>();
    ASSERT_EQ(configured->Pools.size(), 1u);
    EXPECT_EQ(configured->RootPoolName, "AllPools");
    EXPECT_FALSE(configured->Pools[0]->ShouldExpand);
    // Kept across the load, which is the moment its configured pools are filled.
    DontDestroyOnLoad(configured->gameObject());
    ASSERT_TRUE(SceneManager::LoadScene("PoolTestEmpty"));
    ObjectPool& sparks = *configured->Pools[0];
    EXPECT_EQ(sparks.Items.size(), 3u);
    EXPECT_EQ(sparks.Items.front().Object->parentObject()->name(), "Sparks");
    EXPECT_EQ(sparks.Items.front().Object->parentObject()->parentObject()->name(), "AllPools");
}
