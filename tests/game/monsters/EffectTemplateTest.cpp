// An effect whose visual template is missing: one error line, and the effect still runs.

#include "game/data/BuffType.h"
#include "game/monsters/MonsterBase.h"

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace ostra;

namespace {
// Supplies an empty directory to use as the assets root, so no visual template can be found.
class EffectWithoutTemplate : public ostra_test::EngineFixture {
protected:
    ostra_test::TempDir empty;
};
}  // namespace

TEST_F(EffectWithoutTemplate, LogsOnceAndTheFreezeStillHolds) {
    ostra_test::ScopedAssetsRoot root(empty.path());
    engine::LogCapture log;
    std::vector<MonsterBase*> monsters;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = engine::GameObject::Create("M");
        // The child is in place before MonsterBase is added, so the component never exists without
        // it.
        engine::GameObject::Create("BuffRoot", go->transform());
        monsters.push_back(go->AddComponent<MonsterBase>());
    }
    for (MonsterBase* m : monsters) {
        ASSERT_TRUE(m->AddBuff(BuffType::Frozen, 1));
        m->UpdateEntity();
        EXPECT_FALSE(m->CanMove()) << "the freeze runs without its visual";
        EXPECT_TRUE(m->buffShows.empty());
    }
    // Three monsters miss the same template, yet one line is expected: the failure has to be
    // remembered across monsters, not by each of them.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Prefab/Buff/Frozen"), 1);
}
