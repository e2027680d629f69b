/*
 * Answers layer name and mask queries from the current physics world's layer table, with a neutral
 * result when there is no world.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->layers().NameToLayer(name) : -1;
}

std::string LayerMask::LayerToName(int layer) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->layers().LayerToName(layer) : std::string{};
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->SetLayerName(layer, std::move(name));
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // An empty mask contains no layer, so without a world nothing matches.
    if (!w) return 0;
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = w->layers().NameToLayer(n);
        if (layer < 0) {
            Log::Warning("LayerMask.GetMask: no layer is named \"" + std::string(n) + "\"");
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9, and a repeated name changes nothing. The shift is
        // unsigned so that layer 31 can use the top bit.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
