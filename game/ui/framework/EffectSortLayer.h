#pragma once
// Keeps world effects inside a screen drawn with that screen: every frame the renderers below
// this object take the sort order of View's canvas + HightLayer. On its first frame it hides
// its object for DailyTime seconds of game time (so an effect does not flash before it is
// placed). The engine has no sprite masks; SpriteMask is carried for templates and not used.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Canvas;
class GameObject;
class WorldRenderer;
}  // namespace engine

namespace ostra {

class EffectSortLayer : public engine::Component {
    OSTRA_COMPONENT(EffectSortLayer, engine::Component)
public:
    static void Reflect(engine::FieldTable<EffectSortLayer>& t);
    void Start() override;
    void Update() override;

    int HightLayer = 0;
    engine::Ref<engine::GameObject> View;
    engine::Ref<engine::Canvas> parentCanvas;
    engine::Ref<engine::GameObject> SpriteMask;
    engine::Ref<engine::Canvas> ThisCanvas;
    std::vector<engine::Ref<engine::WorldRenderer>> renders;
    float DailyTime = 0;

private:
    void Apply();
    engine::Task<void> ShowLater();
};

}  // namespace ostra
