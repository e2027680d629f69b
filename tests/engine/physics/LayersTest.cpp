/*
 * Checks how layer names and the matrix of ignored layer pairs are loaded, and how they decide
 * which trigger pairs the world reports. Both come from Config entries under "physics.", or from
 * assets/Config/physics.json when there are none. Some tests load a PhysicsLayers object of their
 * own; the others go through the LayerMask and Physics2D statics, and those that step the world
 * read the outcome from recorders. Names and matrix can also change at run time, and touching
 * pairs follow at the next step.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/Config.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"

using namespace engine;
using physics_test::MakeCircle;
using physics_test::TriggerRecorder;

namespace {

class Layers : public physics_test::PhysicsFixture {
protected:
    // Config outlives a single test, and a leftover physics.layers entry would keep the file from
    // being read: "Monster" would then come back as -1 in the tests that rely on the shipped
    // settings.
    void SetUp() override { Config::Clear(); }
    void TearDown() override { Config::Clear(); }
};

}  // namespace

TEST_F(Layers, ShippedSettingsNameTheGameLayersAndIgnoreCrowdsWithinThemselves) {
    // No settings folder loaded: the world reads assets/Config/physics.json itself.
    const int player = LayerMask::NameToLayer("Player");
    const int monster = LayerMask::NameToLayer("Monster");
    const int bullet = LayerMask::NameToLayer("Bullet");
    // These stop the test on a missing name, since a layer of -1 would make the shifts in the mask
    // check below undefined.
    ASSERT_GE(player, 0);
    ASSERT_GE(monster, 0);
    ASSERT_GE(bullet, 0);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::LayerToName(monster), "Monster");
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");

    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(monster, monster));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(bullet, bullet));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(monster, bullet));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(monster, player));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(bullet, player));
    EXPECT_EQ(LayerMask::GetMask({"Monster", "Bullet"}), (1 << monster) | (1 << bullet));
}

TEST_F(Layers, MonstersNeverMeetEachOtherYetEachMeetsTheHero) {
    const int player = LayerMask::NameToLayer("Player");
    const int monster = LayerMask::NameToLayer("Monster");
    auto* hero = MakeCircle("Hero", {0, 0}, 1.0f, player)->AddComponent<TriggerRecorder>();
    // The two monsters' centres are 0.4 apart and their radii add up to 1.0, so they do overlap;
    // only the matrix keeps them from being reported.
    GameObject* m1go = MakeCircle("M1", {0.2f, 0}, 0.5f, monster);
    GameObject* m2go = MakeCircle("M2", {-0.2f, 0}, 0.5f, monster);
    auto* m1 = m1go->AddComponent<TriggerRecorder>();
    auto* m2 = m2go->AddComponent<TriggerRecorder>();
    Steps(2);
    EXPECT_EQ(hero->Count('E'), 2);
    // A pair's first step sends Enter and Stay together, so two steps read as "ESS".
    EXPECT_EQ(m1->Kinds(), "ESS");
    EXPECT_EQ(m1->Count('S', "Hero"), 2);
    EXPECT_EQ(m2->Count('S', "Hero"), 2);
    EXPECT_EQ(m1->Count('S', "M2"), 0);
    EXPECT_EQ(world().candidatePairCount(), 2) << "the monster pair is never even a candidate";

    // A layer change at run time counts from the next step, both ways.
    m2go->SetLayer(0);
    Steps(1);
    EXPECT_EQ(m1->Count('E', "M2"), 1);
    m2go->SetLayer(monster);
    Steps(1);
    EXPECT_EQ(m1->Count('X', "M2"), 1);

    // So does a change of the matrix: touching pairs end, and start again when allowed.
    Physics2D::IgnoreLayerCollision(player, monster, true);
    Steps(1);
    // The count covers the whole test, so exactly 2 also shows that M2's move to layer 0 and back
    // never broke its pair with the hero. Allowing the layers again adds two Enters to the first
    // two, hence 4 below.
    EXPECT_EQ(hero->Count('X'), 2);
    EXPECT_EQ(world().candidatePairCount(), 0);
    Physics2D::IgnoreLayerCollision(player, monster, false);
    Steps(1);
    EXPECT_EQ(hero->Count('E'), 4);
}

TEST_F(Layers, SettingsWinOverTheFileAndBadEntriesAreLoggedAndSkipped) {
    Config::Set("physics.layers.3", "Ghost");
    Config::Set("physics.layers.4", "Wall");
    Config::Set("physics.layers.6", "Ghost");  // a name already taken
    Config::Set("physics.layers.40", "Far");   // no such layer
    Config::Set("physics.layers.x", "Bad");
    // Blanks around the commas are dropped, and Ghost names itself to be ignored within its own
    // layer.
    Config::Set("physics.ignoreLayerCollisions.Ghost", "Wall, Ghost ,Nowhere");
    Config::Set("physics.ignoreLayerCollisions.Phantom", "Wall");
    LogCapture log;
    PhysicsLayers layers;
    layers.LoadFromSettings();
    EXPECT_EQ(layers.NameToLayer("Ghost"), 3);
    EXPECT_EQ(layers.NameToLayer("Wall"), 4);
    EXPECT_EQ(layers.LayerToName(6), "");
    EXPECT_EQ(layers.NameToLayer("Monster"), -1) << "the file is not read when settings exist";
    // Only Ghost lists Wall, yet the pair is ignored whichever layer is asked first.
    EXPECT_TRUE(layers.Ignores(3, 4));
    EXPECT_TRUE(layers.Ignores(4, 3));
    EXPECT_TRUE(layers.Ignores(3, 3));
    EXPECT_FALSE(layers.Ignores(4, 4));
    // Bits 3 and 4 give 8 + 16 = 24; the unknown "Nowhere" adds no bit.
    EXPECT_EQ(layers.IgnoredBy(3), (1u << 3) | (1u << 4));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Ghost"), 2);  // the taken name, the unknown "Nowhere"
    EXPECT_EQ(log.Count(LogLevel::Warning, "physics.layers.40"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "physics.layers.x"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Phantom"), 1);

    // Layers run from 0 to 31: a write outside that range is refused with false, and a query
    // outside it answers false.
    EXPECT_FALSE(layers.SetIgnore(0, 32, true));
    EXPECT_FALSE(layers.SetLayerName(-1, "Under"));
    EXPECT_FALSE(layers.Ignores(-1, 0));
}

TEST_F(Layers, BrokenFileLeavesOnlyTheDefaultLayer) {
    ostra_test::TempDir dir;
    dir.Write("Config/physics.json", "{ not json");
    // Config is empty here, so the loader turns to this broken file. Being declared after dir,
    // root is destroyed first, so the folder outlives its use as the assets root.
    ostra_test::ScopedAssetsRoot root(dir.path());
    LogCapture log;
    PhysicsLayers layers;
    layers.LoadFromSettings();
    EXPECT_EQ(log.Count(LogLevel::Error, "physics.json"), 1);
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("Monster"), -1);
    EXPECT_EQ(layers.IgnoredBy(0), 0u);
}

TEST_F(Layers, LayerNamesCanBeSetFromCode) {
    EXPECT_TRUE(LayerMask::SetLayerName(20, "Drop"));
    EXPECT_EQ(LayerMask::NameToLayer("Drop"), 20);
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Beyond"));
    LogCapture log;
    // An unknown name costs a warning but no bit, and the known names still count.
    EXPECT_EQ(LayerMask::GetMask({"Drop", "Unknown"}), 1 << 20);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unknown"), 1);
    LayerMask mask{LayerMask::GetMask({"Drop"})};
    EXPECT_TRUE(mask.Contains(20));
    EXPECT_FALSE(mask.Contains(21));
    // A number past the last layer must answer false rather than reach a shift wider than the
    // mask.
    EXPECT_FALSE(mask.Contains(99));
}

TEST_F(Layers, EveryOneOfTheThirtyTwoLayersKeepsItsOwnIgnoreSettings) {
    LogCapture log;
    std::vector<TriggerRecorder*> recorders;
    // All the circles share one centre, so every two of them overlap and the matrix alone decides
    // who meets whom.
    for (int layer = 0; layer < PhysicsLayers::kCount; ++layer)
        recorders.push_back(
            MakeCircle("L" + std::to_string(layer), {0, 0}, 0.5f, layer)->AddComponent<TriggerRecorder>());
    Steps(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Every layer meets every other one except the pairs the shipped settings ignore (the
    // monster projectiles' layer ignores the monsters and the hero's projectiles).
    for (int layer = 0; layer < PhysicsLayers::kCount; ++layer) {
        int meets = 0;
        for (int other = 0; other < PhysicsLayers::kCount; ++other)
            if (other != layer && !Physics2D::GetIgnoreLayerCollision(layer, other)) ++meets;
        EXPECT_EQ(recorders[static_cast<size_t>(layer)]->Count('E'), meets) << "layer " << layer;
        // Each layer has 31 others and the shipped settings ignore at most two of them, so 31 - 2
        // = 29 is the least.
        EXPECT_GE(meets, 29);
    }

    // Layers beyond the sixteenth once shared their settings; each pair now stands alone.
    Physics2D::IgnoreLayerCollision(30, 31, true);
    Steps(1);
    EXPECT_EQ(recorders[31]->Count('X'), 1);
    EXPECT_EQ(recorders[31]->reports.back().other, "L30");
    // Layer 15 is 31 without its highest bit and 29 is a neighbour of 30; neither may lose a pair
    // to the change.
    EXPECT_EQ(recorders[29]->Count('X'), 0);
    EXPECT_EQ(recorders[15]->Count('X'), 0);
}

// Uses plain TEST, without the fixture, so no engine exists. It needs its own suite name because
// GoogleTest does not allow TEST and TEST_F in one suite.
TEST(LayersWithoutEngine, AnswerNothing) {
    LogCapture log;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), -1);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 0));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1).empty());
    // Each of the three calls falls back to an empty answer and logs at least one error on
    // average.
    EXPECT_GE(log.Count(LogLevel::Error, "no engine"), 3);
}
