#pragma once
// Many named sprites cut from one image: NAME.atlas.json beside its PNG.
//
//   {"image": "Heroes.png", "pixelsPerUnit": 64,
//    "frames": [{"name": "hero_walk_0", "x": 0, "y": 0, "w": 64, "h": 64, "pivot": [0.5, 0.5]}]}
//
// x and y count from the image's top-left; the pivot (default the centre) counts from the
// frame's bottom-left; "pixelsPerUnit" (default 64) may also be given per frame. The image is
// named relative to the atlas file and must stay inside its folder. A UI frame that stretches
// carries "border": [left, bottom, right, top], its nine-slice insets in pixels (a sliced Image
// keeps those margins and stretches the rest); insets that are negative, not numbers or wider
// than the frame are refused with an error line and the frame does not slice.

#include "engine/resources/Resources.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Sprite;
class Texture;

class Atlas : public Asset {
public:
    Atlas();
    ~Atlas() override;

    /// Reads an atlas file and its image; null, with one logged error naming the file, when
    /// the file or its image is unusable. Frames outside the image are skipped with an error.
    static std::unique_ptr<Atlas> LoadFile(const std::string& file);
    /// Builds an atlas from JSON text over an image already decoded (tests, tools).
    static std::unique_ptr<Atlas> Parse(const std::string& jsonText, std::unique_ptr<Texture> image,
                                        const std::string& fileForErrors);

    /// The frame of that name, or null.
    Sprite* GetSprite(std::string_view name) const;
    /// Every frame, in file order.
    const std::vector<Sprite*>& sprites() const { return order_; }
    /// Frames whose names start with `prefix`, in file order (an animation's frames).
    std::vector<Sprite*> SpritesWithPrefix(std::string_view prefix) const;
    Texture* texture() const { return texture_.get(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unique_ptr<Texture> texture_;
    std::vector<std::unique_ptr<Sprite>> owned_;
    std::vector<Sprite*> order_;
    std::unordered_map<std::string, Sprite*, Hash, std::equal_to<>> byName_;
};

}  // namespace engine
