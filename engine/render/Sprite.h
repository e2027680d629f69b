#pragma once
// A rectangle of a texture with a pivot and a pixel density: what a SpriteRenderer or a UI
// Image draws. A plain PNG is one whole-image sprite; an atlas holds many named ones.
//
// Resource paths: "Textures/Coin" (Textures/Coin.png) or "Textures/Heroes/hero_walk_0" (the
// frame "hero_walk_0" of the atlas Textures/Heroes.atlas.json). Prefab fields of type Sprite*
// take either form.

#include "engine/core/Reflection.h"
#include "engine/render/Rect.h"
#include "engine/resources/Resources.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

class Sprite : public Asset {
public:
    /// A sprite over `rect` of `texture` (pixels from the image's top-left). The texture must
    /// outlive the sprite; `owned` makes the sprite its owner.
    Sprite(Texture* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 64.0f);
    Sprite(std::unique_ptr<Texture> owned, Rect rect, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 64.0f);
    ~Sprite() override;

    /// A whole-image sprite that takes ownership of `texture`.
    static std::unique_ptr<Sprite> FromTexture(std::unique_ptr<Texture> texture, float pixelsPerUnit = 64.0f);

    Texture* texture() const { return texture_; }
    /// The source rectangle in pixels, from the image's top-left.
    const Rect& rect() const { return rect_; }
    /// Where the sprite's origin sits, 0..1 over its rectangle from the bottom-left.
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Size in world units (pixels / pixelsPerUnit).
    Vector2 worldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    /// The sprite's rectangle in its own units, around its pivot.
    Rect localBounds() const;

    /// The nine-slice insets in pixels (left, bottom, right, top): a sliced Image keeps these
    /// margins at their size and stretches the middle. All zero for a sprite that does not slice.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    };
    const Border& border() const { return border_; }
    void SetBorder(const Border& b) { border_ = b; }

    /// Finds a sprite by resource path (a PNG or "Atlas/frame"); null when there is none.
    static Sprite* Find(const std::string& path);

private:
    std::unique_ptr<Texture> owned_;
    Texture* texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    Border border_;
};

/// Answers "Atlas/frame" paths too, so code and prefabs name atlas frames like files.
template <>
Sprite* Resources::Load<Sprite>(const std::string& path);

}  // namespace engine
