#pragma once
// A sprite (or, without one, a solid rectangle) drawn in the RectTransform's rectangle, tinted
// by its colour. A filled image shows only part of itself: fillAmount (0..1) of its width
// (Horizontal, from the left or, with fillOrigin 1, the right), of its height (Vertical, from
// the bottom or, with fillOrigin 1, the top), or of a full turn about its centre (Radial360,
// starting at the bottom, right, top or left for fillOrigin 0..3, clockwise or not). A sliced
// image keeps its sprite's border (Sprite::border) at its pixel size and stretches the middle,
// so one panel frame serves every size; borders wider than the rectangle shrink in proportion.
//
// In templates the image type is the field "imageType" (0 Simple, 1 Sliced, 2 Tiled, 3 Filled):
// "type" names the component itself there.

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine {

class Sprite;

class Image : public Graphic {
    OSTRA_COMPONENT(Image, Graphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    static void Reflect(FieldTable<Image>& t);

    void Draw(UiDrawContext& ctx) override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    /// Sizes the RectTransform to the sprite's pixel size.
    void SetNativeSize();

    Sprite* sprite = nullptr;
    Type type = Type::Simple;
    /// Keeps the sprite's proportions inside the rectangle (centred).
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

private:
    template <class QuadFn>
    void DrawSliced(const Rect& r, const Rect& src, QuadFn& quad) const;

    struct FanPoint {
        float offset;
        Vector2 point;
    };
    // Scratch space of radial fills, kept so a steady frame allocates nothing.
    std::vector<FanPoint> fan_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
