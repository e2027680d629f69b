/*
 * Builds sprites over a texture rectangle and resolves their resource paths. A lookup tries
 * remembered results, then direct candidates for the path, then a frame of the atlas named by
 * everything before the last slash; only hits are remembered.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Atlas.h"
#include "engine/render/Texture.h"

namespace engine {

Sprite::Sprite(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(texture),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 64.0f) {}

Sprite::Sprite(std::unique_ptr<Texture> owned, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : Sprite(owned.get(), rect, pivot, pixelsPerUnit) {
    // Ownership moves last: the delegated constructor took the raw pointer, which the move leaves
    // valid.
    owned_ = std::move(owned);
}

Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::FromTexture(std::unique_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) return nullptr;
    Rect r(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return std::make_unique<Sprite>(std::move(texture), r, Vector2{0.5f, 0.5f}, pixelsPerUnit);
}

Rect Sprite::localBounds() const {
    // 64x128 pixels at 64 per unit with a centred pivot give a size of 1 by 2 and bounds starting
    // at (-0.5, -1).
    Vector2 s = worldSize();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Sprite* Sprite::Find(const std::string& path) { return Resources::Load<Sprite>(path); }

namespace {
Sprite* FindSprite(const std::string& path) {
    Sprite* found = nullptr;
    Resources::ForEachCandidate(path, [&](Object* o) {
        found = dynamic_cast<Sprite*>(o);
        return found != nullptr;
    });
    if (found) return found;
    // "Textures/Heroes/hero_walk_0": a frame of the atlas one level up.
    size_t slash = path.rfind('/');
    // Both an atlas path and a frame name are needed, so a last slash with nothing on either side
    // finds nothing.
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) return nullptr;
    Atlas* atlas = Resources::Load<Atlas>(path.substr(0, slash));
    return atlas ? atlas->GetSprite(std::string_view(path).substr(slash + 1)) : nullptr;
}
}  // namespace

template <>
Sprite* Resources::Load<Sprite>(const std::string& path) {
    if (Object* known = Found(path, &kTypeKey<Sprite>)) return static_cast<Sprite*>(known);
    Sprite* found = FindSprite(path);
    if (found) RememberFound(path, &kTypeKey<Sprite>, found);
    return found;
}

}  // namespace engine
