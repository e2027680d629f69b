#include "DemoScene.h"

#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/Prefab.h"

#include <cmath>
#include <memory>

namespace ostra_app {
using namespace engine;

namespace {
DemoStats g_stats;

class Orbiter : public Component {
    OSTRA_COMPONENT(Orbiter, Component)
public:
    float radius = 3;
    float speed = 45;  // degrees per second
    float phase = 0;
    static void Reflect(FieldTable<Orbiter>& t) {
        t.Field("radius", &Orbiter::radius).Field("speed", &Orbiter::speed).Field("phase", &Orbiter::phase);
    }
    void Update() override {
        phase += speed * Time::deltaTime();
        float a = phase * kDeg2Rad;
        transform()->SetLocalPosition({radius * std::cos(a), radius * std::sin(a), 0});
        transform()->SetLocalEulerAngles({0, 0, phase});
    }
};

class Expire : public Component {
    OSTRA_COMPONENT(Expire, Component)
public:
    float lifetime = 1;
    Ref<GameObject> body;
    static void Reflect(FieldTable<Expire>& t) { t.Field("lifetime", &Expire::lifetime).Field("body", &Expire::body); }
    void FixedUpdate() override {
        lifetime -= Time::deltaTime();
        if (body) body->transform()->SetLocalScale(Vector3::one() * std::fmax(lifetime, 0.1f));
        if (lifetime <= 0) {
            ++g_stats.expired;
            Destroy(gameObject());
        }
    }
};

class Spawner : public Component {
    OSTRA_COMPONENT(Spawner, Component)
public:
    float interval = 0.1f;
    float timer = 0;
    std::unique_ptr<GameObject> spark;
    void Awake() override {
        spark = Prefab::ParseTemplate(R"({"name": "Spark",
            "components": [{"type": "Expire", "lifetime": 1.5, "body": "Body"}],
            "children": [{"name": "Body"}]})", "demo spark");
    }
    void Update() override {
        timer += Time::deltaTime();
        while (spark && timer >= interval) {
            timer -= interval;
            Vector3 at{Random::Range(-5.0f, 5.0f), Random::Range(-9.0f, 9.0f), 0};
            Instantiate(spark.get(), at, Quaternion::identity());
            ++g_stats.spawned;
        }
    }
};
}  // namespace

void BuildDemoScene(int orbiters) {
    g_stats = {};
    GameObject* centre = GameObject::Create("Centre");
    centre->SetTag("Player");
    for (int i = 0; i < orbiters; ++i) {
        GameObject* o = GameObject::Create("Orbiter", centre->transform());
        auto* orb = o->AddComponent<Orbiter>();
        orb->radius = 1.0f + static_cast<float>(i % 8);
        orb->speed = 20.0f + static_cast<float>(i % 13) * 7.0f;
        orb->phase = static_cast<float>(i) * 137.5f;
    }
    GameObject::Create("Spawner")->AddComponent<Spawner>();
}

const DemoStats& demoStats() { return g_stats; }

}  // namespace ostra_app
