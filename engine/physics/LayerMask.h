#pragma once
// A set of layers as a bit mask, and the layer names of the current engine's physics settings.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    /// True when `layer` is in the mask.
    bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(value) >> layer) & 1u);
    }

    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The layer's name; empty when it has none.
    static std::string LayerToName(int layer);
    /// Names a layer from code; false for a layer outside 0..31 or with no engine running.
    static bool SetLayerName(int layer, std::string name);
    /// The mask of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
