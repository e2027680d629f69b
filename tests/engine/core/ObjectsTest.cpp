/*
 * Checks how objects are built from JSON, copied, found, reloaded with a scene and referred to,
 * mostly through one small component whose fields include numbers, a text and references. Prefab
 * and scene texts name reference targets by path, and the tests compare the resolved pointers with
 * the objects really in the tree. Tests that need files write them to a temporary folder first and
 * then make it the assets root. Failures are judged by the null or false result together with the
 * captured error lines, so a LogCapture has to exist before the call that is meant to fail.
 */
#include "support/EngineFixture.h"

#include "engine/core/Scene.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

using namespace engine;
using ostra_test::EngineFixture;
using ostra_test::ScopedAssetsRoot;
using ostra_test::TempDir;

namespace {
// Carries one field of each kind that the tests need: plain values, a reference to an object, one
// to a component, and a list of references.
class Holder : public Component {
    OSTRA_COMPONENT(Holder, Component)
public:
    float speed = 1.5f;
    int hits = 0;
    std::string label;
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> list;
    int awakes = 0;
    // The names given here are the keys used in the JSON texts and by the numeric field functions.
    // The awakes counter is left out, as it only records calls.
    static void Reflect(FieldTable<Holder>& t) {
        t.Field("speed", &Holder::speed).Field("hits", &Holder::hits).Field("label", &Holder::label);
        t.Field("target", &Holder::target).Field("peer", &Holder::peer).Field("list", &Holder::list);
    }
    void Awake() override { ++awakes; }
};

class Objects : public EngineFixture {};
}  // namespace

TEST_F(Objects, CopyRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    GameObject* outside = GameObject::Create("outside");
    // The paths start at the root, which carries this Holder: "Body/BuffRoot" is a grandchild and
    // the empty path in the list is the root itself. The peer names a type as well, since it
    // refers to a component and not to an object.
    std::unique_ptr<GameObject> tmpl = Prefab::ParseTemplate(R"({
        "name": "Monster", "tag": "monster", "layer": 8,
        "components": [{"type": "Holder", "speed": 4, "label": "boss", "target": "Body/BuffRoot",
                        "peer": {"path": "Body", "type": "Holder"}, "list": ["", "Body"]}],
        "children": [{"name": "Body", "transform": {"position": [0, 1]},
                      "components": [{"type": "Holder", "hits": 2}],
                      "children": [{"name": "BuffRoot"}]}]
    })",
                                                             "Monster.prefab.json");
    ASSERT_TRUE(tmpl);
    auto* th = tmpl->GetComponent<Holder>();
    EXPECT_EQ(th->awakes, 0) << "a template is never awake";
    EXPECT_FALSE(tmpl->activeInHierarchy());
    // The parsed list holds two entries inside the tree; this third one points outside it, so the
    // copy has to treat entries of the same list differently.
    th->list.push_back(outside);

    GameObject* copy = Instantiate(tmpl.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Monster(Clone)");
    EXPECT_EQ(copy->tag(), "monster");
    EXPECT_EQ(copy->layer(), 8);
    auto* h = copy->GetComponent<Holder>();
    EXPECT_EQ(h->awakes, 1);
    EXPECT_FLOAT_EQ(h->speed, 4);
    EXPECT_EQ(h->label, "boss");
    Transform* body = copy->transform()->Find("Body");
    ASSERT_TRUE(body);
    // The template's target is its own BuffRoot. A plain copy of the reference would still point
    // there, so the check is against the object found under the copy.
    EXPECT_EQ(h->target.Get(), body->Find("BuffRoot")->gameObject()) << "points into the copy";
    EXPECT_EQ(h->peer.Get(), body->gameObject()->GetComponent<Holder>());
    EXPECT_EQ(h->peer->hits, 2);
    ASSERT_EQ(h->list.size(), 3u);
    EXPECT_EQ(h->list[0].Get(), copy);
    EXPECT_EQ(h->list[1].Get(), body->gameObject());
    EXPECT_EQ(h->list[2].Get(), outside) << "references outside the tree are kept";
    EXPECT_FLOAT_EQ(body->position().y, 1);

    // Copying the live copy remaps again, into the newest tree.
    GameObject* second = Instantiate(copy, {3, 0, 0}, Quaternion::identity());
    auto* h2 = second->GetComponent<Holder>();
    EXPECT_EQ(h2->target->transform()->root(), second->transform());
    EXPECT_FLOAT_EQ(second->transform()->position().x, 3);
    EXPECT_NE(h2->target.Get(), h->target.Get());

    // Instantiating a component gives the copy's matching component.
    Holder* bodyCopy = Instantiate(body->gameObject()->GetComponent<Holder>());
    EXPECT_EQ(bodyCopy->hits, 2);
    EXPECT_NE(bodyCopy->gameObject(), body->gameObject());
}

TEST_F(Objects, FindersSeeOnlyActiveObjects) {
    GameObject* a = GameObject::Create("Alpha");
    a->SetTag("Player");
    GameObject* b = GameObject::Create("Beta", a->transform());
    b->AddComponent<Holder>();
    // A bare name finds an object at any depth, here a child; a name with slashes is followed from
    // the root down.
    EXPECT_EQ(GameObject::Find("Beta"), b);
    EXPECT_EQ(GameObject::Find("Alpha/Beta"), b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_EQ(FindObjectOfType<Holder>(), b->GetComponent<Holder>());
    // Only the parent is switched off, yet the child must vanish from the finders too: what counts
    // is being active in the hierarchy, not the object's own flag.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Beta"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindObjectOfType<Holder>(), nullptr);
    // Passing true includes inactive objects, which shows that the component still exists and was
    // only hidden.
    EXPECT_EQ(FindObjectsOfType<Holder>(true).size(), 1u);
}

TEST_F(Objects, NumericFieldsByName) {
    auto* h = GameObject::Create("a")->AddComponent<Holder>();
    // 1.5 has an exact binary form, so the float field compares equal to the double without a
    // tolerance.
    EXPECT_EQ(GetNumericField(*h, "speed"), 1.5);
    EXPECT_TRUE(SetNumericField(*h, "hits", 7.9));
    EXPECT_EQ(h->hits, 7) << "converted toward zero";
    // Holder's own table does not list "enabled", yet the name is accepted; zero turns the
    // component off.
    EXPECT_TRUE(SetNumericField(*h, "enabled", 0));
    EXPECT_FALSE(h->enabled());
    EXPECT_FALSE(GetNumericField(*h, "label").has_value()) << "a text is not a number";
    EXPECT_FALSE(SetNumericField(*h, "nothing", 1));
}

TEST_F(Objects, SceneReloadKeepsDontDestroyOnLoadAndTellsListeners) {
    GameObject* keep = GameObject::Create("keep");
    DontDestroyOnLoad(keep);
    // Only the parent was marked, and before this child existed. The child must survive the reload
    // through its parent.
    GameObject* child = GameObject::Create("child", keep->transform());
    Ref<GameObject> lose(GameObject::Create("lose"));
    int notices = 0;
    std::string loadedName;
    SceneManager::AddSceneLoadedListener([&](Scene& s) {
        ++notices;
        loadedName = s.name();
    });
    // No frame is running here, so the reload is complete when the call returns and the checks can
    // follow at once. Compare the scene test below, where the load is asked for inside a frame.
    EXPECT_TRUE(SceneManager::ReloadScene());
    EXPECT_FALSE(lose);
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_EQ(GameObject::Find("child"), child);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(loadedName, "Main");
}

TEST_F(Objects, SceneFileWiresReferencesAcrossRootsAndLoadsAtTheEndOfTheFrame) {
    TempDir dir;
    dir.Write("Config/app.json", "{}");
    // Manager comes before World in the file but refers to an object below it, so references can
    // only be resolved once all the roots have been built.
    dir.Write("Scenes/Game.scene.json", R"({"name": "Game", "roots": [
        {"name": "Manager", "components": [{"type": "Holder", "target": "World/Root"}]},
        {"name": "World", "children": [{"name": "Root"}]}]})");
    // Declared after dir and so destroyed before it: the folder object outlives the use of its
    // path as assets root.
    ScopedAssetsRoot root(dir.path());

    Ref<GameObject> old(GameObject::Create("old"));
    GameObject* trigger = GameObject::Create("trigger");
    trigger->AddComponent<Holder>();
    // Called from inside a frame: takes effect when the frame ends.
    struct Once {
        static void Load() { SceneManager::LoadScene("Game"); }
    };
    // The hook runs in the middle of the frame, so the old object must still be there right after
    // the load is requested. It is gone once Frame() returns.
    int hook = engine.AddHook(FramePhase::Coroutines, [&] {
        Once::Load();
        EXPECT_TRUE(old) << "nothing changes in the middle of the frame";
    });
    Frame();
    // The hook captures old by reference and would ask for the load again in each further frame,
    // so it is taken out after one.
    engine.RemoveHook(hook);
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
    GameObject* mgr = GameObject::Find("Manager");
    ASSERT_TRUE(mgr);
    EXPECT_EQ(mgr->GetComponent<Holder>()->target.Get(), GameObject::Find("World/Root"));
    EXPECT_EQ(mgr->GetComponent<Holder>()->awakes, 1);

    // The component type does not exist, so the load must fail before the current scene is
    // touched. Outside a frame the result is known at once, as the return value.
    dir.Write("Scenes/Broken.scene.json", R"({"roots": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game") << "a broken scene leaves the old one";
    EXPECT_EQ(log.Count(LogLevel::Error, "Broken.scene.json"), 1);
}

namespace {
// The place and the reason are looked for as parts of the error line, so the wording around them
// may change. The first member only labels a failed check.
struct PrefabErrorCase {
    const char* what;
    const char* text;
    const char* place;
    const char* reason;
};
}  // namespace

TEST_F(Objects, BrokenPrefabsGiveOneErrorNamingFilePlaceAndReason) {
    const PrefabErrorCase cases[] = {
        {"malformed", "{\"name\": \"A\",\n \"tag\": }", "line 2", "malformed JSON"},
        {"unknown type", R"({"components": [{"type": "Holder"}, {"type": "NoSuchThing"}]})", "/components/1",
         "unknown component type \"NoSuchThing\""},
        {"unknown field", R"({"components": [{"type": "Holder", "sped": 3}]})", "/components/0/sped",
         "has no field \"sped\""},
        {"wrong type", R"({"components": [{"type": "Holder", "speed": "fast"}]})", "/components/0/speed",
         "expected a number"},
        {"dangling path",
         R"({"children": [{"name": "Body"}], "components": [{"type": "Holder", "target": "Body/Missing"}]})",
         "/components/0/target", "\"Body/Missing\" resolves to nothing"},
        {"missing component",
         R"({"children": [{"name": "Body"}], "components": [{"type": "Holder", "peer": "Body"}]})",
         "/components/0/peer", "has no Holder"},
        {"unknown member", R"({"children": [{"name": "B", "colour": 1}]})", "/children/0/colour",
         "unknown member"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the count of one error from including lines of the
        // case before.
        LogCapture log;
        auto result = Prefab::ParseTemplate(c.text, "Bad.prefab.json");
        EXPECT_EQ(result, nullptr) << c.what;
        auto errors = log.Lines(LogLevel::Error);
        // Has to be an ASSERT, because the checks below read errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find("Bad.prefab.json"), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_NE(errors[0].find(c.place), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << c.what << ": " << errors[0];
    }
}

TEST_F(Objects, ResourcesCacheByPathAndListFolders) {
    TempDir dir;
    dir.Write("Prefab/Bullet/Fireball.prefab.json",
              R"({"name": "Fireball", "components": [{"type": "Holder"}]})");
    dir.Write("Prefab/Bullet/Ice.prefab.json", R"({"name": "Ice"})");
    dir.Write("Prefab/Bullet/Bad.prefab.json", R"({"name": )");
    dir.Write("Data/Table.json", R"({"records": []})");
    ScopedAssetsRoot root(dir.path());

    auto* a = Resources::Load<GameObject>("Prefab/Bullet/Fireball");
    ASSERT_TRUE(a);
    // The same pointer has to come back, not an equal object: a second load of a path is served
    // from the cache.
    EXPECT_EQ(Resources::Load<GameObject>("Prefab/Bullet/Fireball"), a);
    EXPECT_EQ(Resources::Load("Prefab/Bullet/Fireball")->GetInstanceID(), a->GetInstanceID());
    EXPECT_TRUE(a->isTemplate());
    EXPECT_EQ(Resources::Load("Prefab/Bullet/Nothing"), nullptr);
    EXPECT_EQ(Resources::Load("../etc/passwd"), nullptr) << "paths stay inside the assets root";
    auto* table = Resources::Load<TextAsset>("Data/Table");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->text(), R"({"records": []})");

    // Bad.prefab.json has not been loaded up to here, so its first and only report falls inside
    // this capture.
    LogCapture log;
    auto all = Resources::LoadAll<GameObject>("Prefab/Bullet");
    ASSERT_EQ(all.size(), 2u) << "the broken one is left out";
    // The results are expected in name order, so Fireball comes before Ice.
    EXPECT_EQ(all[0]->name(), "Fireball");
    EXPECT_EQ(all[1]->name(), "Ice");
    EXPECT_EQ(log.Count(LogLevel::Error, "Bad.prefab.json"), 1);
    Resources::LoadAll<GameObject>("Prefab/Bullet");
    EXPECT_EQ(log.Count(LogLevel::Error, "Bad.prefab.json"), 1) << "a broken file is reported once";
}

// RefersTo answers from the object in hand as Get() == object would, also once the slot the
// reference named has gone to another object.
TEST_F(Objects, RefersToMatchesOnlyTheObjectOfThatLife) {
    GameObject* first = GameObject::Create("first");
    Ref<GameObject> ref(first);
    Ref<GameObject> none;
    EXPECT_TRUE(ref.RefersTo(first));
    EXPECT_FALSE(none.RefersTo(first));
    EXPECT_FALSE(ref.RefersTo(nullptr));
    GameObject* other = GameObject::Create("other");
    EXPECT_FALSE(ref.RefersTo(other));
    // Read before the object is destroyed; the pointer must not be used after that.
    const uint32_t slot = first->slotIndex();
    DestroyImmediate(first);
    // The freed slot is handed to the next object: the old reference names it no more.
    GameObject* next = GameObject::Create("next");
    // The freed slot need not go to the very next object, so up to eight more are tried, each
    // destroyed before the next is made. The limit keeps the loop from running forever.
    for (int i = 0; i < 8 && next->slotIndex() != slot; ++i) {
        DestroyImmediate(next);
        next = GameObject::Create("next");
    }
    // Without the same slot the checks below would prove nothing, since a reference to another
    // slot would differ anyway.
    ASSERT_EQ(next->slotIndex(), slot);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(ref.RefersTo(next));
    // A reference made now to the same slot does match, so the old one is refused for its earlier
    // life and not for the slot.
    EXPECT_TRUE(Ref<GameObject>(next).RefersTo(next));
    EXPECT_FALSE(none.RefersTo(next));
    DestroyImmediate(other);
    DestroyImmediate(next);
}
