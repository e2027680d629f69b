#pragma once
// The framework's resource loader: templates, audio clips and atlas sprites by resource path.
// Atlases and sprites are cached for the whole process under the names they were asked by,
// misses included, so a name that found nothing is not looked up again.

#include "engine/core/Ref.h"

#include <string>
#include <unordered_map>

namespace engine {
class AudioClip;
class Atlas;
class GameObject;
class Sprite;
}  // namespace engine

namespace ostra {

class OrvResManager {
public:
    /// A cache entry: what was found (or nothing), remembered either way. The engine may unload
    /// its assets (a new world); an entry whose asset went with it is looked up again, while an
    /// entry that never found anything stays a miss.
    template <class T>
    struct Cached {
        engine::Ref<T> asset;
        bool found = false;
        bool stale() const { return found && !asset; }
    };

    /// The one loader, made on first use. Never null.
    static OrvResManager* Instance();

    /// Atlas name to atlas ("Role_ShowA" for "Textures/Role_ShowA").
    static std::unordered_map<std::string, Cached<engine::Atlas>> atlasDic;
    /// Whole sprite path ("Role_ShowA/Warrior") to sprite.
    static std::unordered_map<std::string, Cached<engine::Sprite>> SpriteList;

    /// The template object at `path`, or null. Not cached here (the resources cache it).
    engine::GameObject* LoadTemplate(const std::string& path);
    /// The clip at `path`, or null.
    engine::AudioClip* LoadAudioClip(const std::string& path);
    /// The sprite at "Atlas/Sprite" from the atlas "Textures/Atlas"; null when the atlas or the
    /// sprite does not exist. A missing atlas, or a path without "/", is logged as an error.
    engine::Sprite* LoadSprite(const std::string& path);

private:
    OrvResManager() = default;
};

}  // namespace ostra
