// A whole stage battle with the shipped scene's hero, monsters, weapons, drops and awards: the
// hero walks a loop through the field, its weapons kill, the dead leave drops, the drops are
// collected, the hero levels up and takes the first award offered each time, as a player would.
#include "DropWorld.h"

#include "game/core/IRoleManager.h"
#include "game/data/AwardTemplate.h"

#include "engine/core/Time.h"

#include <cmath>

namespace {

using drops_test::DropWorld;

class BattleDropsTest : public DropWorld {
protected:
    void SetUp() override {
        DropWorld::SetUp();
        // The scene's own hero loader and monsters instead of the session's stand-ins.
        engine::GameObject* loader = engine::GameObject::Find("RoleManager");
        ASSERT_TRUE(loader);
        game->roleManager = loader->GetComponent<ostra::IRoleManager>();
        game->monsterManager = ostra::MonsterManager::Instance();
    }
};

TEST_F(BattleDropsTest, KillsLeaveDropsThatAWalkingHeroCollectsAndLevelsUpOn) {
    const int money = Slot().moneyNum;
    game->EnterGame(0);
    ostra::IRoleManager* roles = game->roleManager.Get();
    ASSERT_TRUE(roles->RoleObject());
    ostra::AwardManager* awards = ostra::AwardManager::Instance();
    int spawned = 0, awardsTaken = 0;
    float t = 0;
    const float dt = 1 / 64.0f;
    for (int frame = 0; frame < 64 * 40; ++frame) {
        Role().hp = 100000;  // the walk, not the fight, is under test
        engine::GameObject* hero = roles->RoleObject();
        ASSERT_TRUE(hero);
        if (game->IsGamePause()) {
            // The award choice: the first card of a fresh offer, for an own-weapon award the
            // first of its weapons the hero carries, as the award screen would pass them.
            std::vector<const ostra::AwardInfo*> offer = awards->GetRandomAwardInfo(3);
            ASSERT_FALSE(offer.empty());
            const ostra::AwardInfo& a = *offer[0];
            float value = a.value();
            ostra::IBulletObject* weapon = nullptr;
            for (size_t i = 0; i < a.allowedBullet().size() && !weapon && a.id() >= 1000; ++i) {
                weapon = Role().GetBullet(static_cast<ostra::BulletType>(a.allowedBullet()[i]));
                if (weapon) value = static_cast<float>(a.bulletRate()[i]) / (a.value() < 1 ? 100.0f : 1.0f);
            }
            awards->RoleObtainAward(a.id(), value, weapon);
            ++awardsTaken;
            game->ResumeGame();
        }
        // A slow loop of radius 3 around the start, 2 units per second.
        t += engine::Time::deltaTime();
        hero->transform()->SetPosition({3 * std::cos(t / 1.5f), 3 * std::sin(t / 1.5f), 0});
        const int before = manager->InPlayCount();
        Frame(dt);
        spawned += std::max(0, manager->InPlayCount() - before);
    }
    EXPECT_GT(level->MonsterKillNum, 0);
    EXPECT_GT(spawned, 0) << "the dead left drops";
    EXPECT_GE(Role().level, 2) << "experience was collected";
    EXPECT_EQ(awardsTaken, Role().level - 1) << "one choice per level";
    EXPECT_GT(Slot().moneyNum, money) << "coins were collected";
    EXPECT_FALSE(level->bLevelFinish);
}

}  // namespace
