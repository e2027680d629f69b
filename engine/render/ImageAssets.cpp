// Registers the image asset kinds: "X.atlas.json" (with its PNG) is tried before "X.png", so a
// path holding both answers the atlas first; Resources::Load<Sprite> still finds the PNG.

#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kAtlasPriority = 20;
constexpr int kImagePriority = 10;

// Nothing calls this: the registrations run as static initialisation sets the constant, so the
// linker must keep this object file.
const bool registered = [] {
    Resources::RegisterLoader(
        ".atlas.json", kAtlasPriority,
        [](const std::string& file, const std::string& path) -> std::unique_ptr<Object> {
            auto atlas = Atlas::LoadFile(file);
            if (atlas) {
                // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path
                // becomes the name. "art/Heroes" gives "Heroes".
                atlas->SetName(path.substr(path.rfind('/') + 1));
                // A frame's path is the atlas path plus its own name, as in
                // "art/Heroes/hero_walk_0".
                for (Sprite* s : atlas->sprites()) s->path = path + "/" + s->name();
            }
            return atlas;
        });
    Resources::RegisterLoader(
        ".png", kImagePriority,
        [](const std::string& file, const std::string& path) -> std::unique_ptr<Object> {
            // The asset handed back is the sprite, and the texture is reached through it. Both
            // take the same name.
            auto sprite = Sprite::FromTexture(Texture::LoadFile(file));
            if (sprite) {
                std::string name = path.substr(path.rfind('/') + 1);
                sprite->SetName(name);
                sprite->texture()->SetName(name);
                sprite->texture()->path = path;
            }
            return sprite;
        });
    // Each suffix gets its own loader, and LoadFile's default index means a collection yields its
    // face 0.
    for (const char* suffix : {".ttf", ".ttc", ".otf"})
        Resources::RegisterLoader(
            suffix, kImagePriority,
            [](const std::string& file, const std::string& path) -> std::unique_ptr<Object> {
                auto font = Font::LoadFile(file);
                if (font) font->SetName(path.substr(path.rfind('/') + 1));
                return font;
            });
    return true;
}();

}  // namespace
}  // namespace engine
