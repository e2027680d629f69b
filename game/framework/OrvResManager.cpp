/*
 * Loads assets by path through the engine's resources and keeps atlases and sprites in two static
 * maps. LoadSprite splits its path into atlas and sprite name, refreshes the atlas entry if
 * needed, then answers from the sprite map or asks the atlas.
 */
#include "game/framework/OrvResManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

namespace ostra {

std::unordered_map<std::string, OrvResManager::Cached<engine::Atlas>> OrvResManager::atlasDic;
std::unordered_map<std::string, OrvResManager::Cached<engine::Sprite>> OrvResManager::SpriteList;

OrvResManager* OrvResManager::Instance() {
    static OrvResManager instance;
    return &instance;
}

engine::GameObject* OrvResManager::LoadTemplate(const std::string& path) {
    return engine::Resources::Load<engine::GameObject>(path);
}

engine::AudioClip* OrvResManager::LoadAudioClip(const std::string& path) {
    return engine::Resources::Load<engine::AudioClip>(path);
}

engine::Sprite* OrvResManager::LoadSprite(const std::string& path) {
    size_t slash = path.find('/');
    if (slash == std::string::npos) {
        engine::Log::Error("OrvResManager.LoadSprite: \"" + path + "\" is not of the form atlas/sprite");
        return nullptr;
    }
    std::string atlasName = path.substr(0, slash);
    // Only the first two parts count: "UI/Icon/x" has slashes at 2 and 7, so the name is 4
    // characters, "Icon". The sprite map is still keyed by the whole path.
    size_t end = path.find('/', slash + 1);
    std::string spriteName =
        path.substr(slash + 1, end == std::string::npos ? std::string::npos : end - slash - 1);

    auto atlasIt = atlasDic.find(atlasName);
    // A missing atlas is stored with found false, which is not stale, so later calls skip the load
    // but log the error again.
    if (atlasIt == atlasDic.end() || atlasIt->second.stale()) {
        engine::Atlas* atlas = engine::Resources::Load<engine::Atlas>("Textures/" + atlasName);
        atlasIt = atlasDic.insert_or_assign(atlasName, Cached<engine::Atlas>{atlas, atlas != nullptr}).first;
    }

    auto spriteIt = SpriteList.find(path);
    if (spriteIt != SpriteList.end() && !spriteIt->second.stale()) return spriteIt->second.asset.Get();

    engine::Atlas* atlas = atlasIt->second.asset.Get();
    if (!atlas) {
        engine::Log::Error("OrvResManager.LoadSprite: no atlas \"Textures/" + atlasName + "\" for \"" + path +
                           "\"");
        return nullptr;
    }
    engine::Sprite* sprite = atlas->GetSprite(spriteName);
    // A null sprite is stored as well; later calls for this path return null from the map.
    SpriteList.insert_or_assign(path, Cached<engine::Sprite>{sprite, sprite != nullptr});
    return sprite;
}

}  // namespace ostra
