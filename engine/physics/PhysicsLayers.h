#pragma once
// The 32 layer names and the symmetric matrix of layer pairs that never test each other.
// Loaded from the settings "physics.layers.<number>" = name and
// "physics.ignoreLayerCollisions.<name>" = "Name,Name" (assets/Config/physics.json); code may
// change both afterwards.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    /// Layer 0 named "Default", nothing else named, every pair tested.
    PhysicsLayers();

    /// Replaces names and matrix with the settings; when no physics settings were loaded, reads
    /// Config/physics.json under the assets root. Bad entries are logged and skipped.
    void LoadFromSettings();

    /// The layer with this name, or -1.
    int NameToLayer(std::string_view name) const;
    /// The layer's name; empty for an unnamed or out-of-range layer.
    const std::string& LayerToName(int layer) const;
    /// Names a layer (an empty name clears it); false for a layer outside 0..31.
    bool SetLayerName(int layer, std::string name);

    /// Makes the pair (a, b) skip or resume contact tests; false for a layer outside 0..31.
    bool SetIgnore(int a, int b, bool ignore);
    /// True when contacts between the two layers are never tested.
    bool Ignores(int a, int b) const;
    /// Bit i is set when `layer` ignores layer i.
    uint32_t IgnoredBy(int layer) const;

    static bool IsValid(int layer) { return layer >= 0 && layer < kCount; }

private:
    std::array<std::string, kCount> names_;
    std::array<uint32_t, kCount> ignore_{};
};

}  // namespace engine
