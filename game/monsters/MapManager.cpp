#include "game/monsters/MapManager.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"
#include "game/core/IRoleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <array>
#include <cmath>
#include <string>

namespace ostra {

MapManager* MapManager::Instance() { return instance_.Get(); }

void MapManager::Reflect(engine::FieldTable<MapManager>& t) {
    t.Field("MapHeight", &MapManager::MapHeight)
        .Field("MapWidth", &MapManager::MapWidth)
        .Field("MapShowWidth", &MapManager::MapShowWidth)
        .Field("MapShowHeight", &MapManager::MapShowHeight)
        .Field("MapCenterPos", &MapManager::MapCenterPos)
        .Field("MapChilds", &MapManager::MapChilds);
}

void MapManager::Awake() { instance_ = this; }

void MapManager::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void MapManager::Start() {
    CellHeight = MapHeight / 3;
    CellWidth = MapWidth / 3;
}

void MapManager::Update() {
    GameManager* game = GameManager::Instance();
    if (game && game->IsGameRunning()) ConnectMap();
}

engine::Vector2 MapManager::CalMapPos(int row, int col) const {
    const float cx = MapCenterPos.x, cy = MapCenterPos.y;
    const float x = col == 1 ? cx + CellWidth : col == 2 ? cx : cx - CellWidth;
    const float y = row == 1 ? cy - CellHeight : row == 2 ? cy : cy + CellHeight;
    return {x, y};
}

void MapManager::ConnectMap() {
    GameManager* game = GameManager::Instance();
    IRoleManager* role = game ? game->roleManager.Get() : nullptr;
    engine::GameObject* hero = role ? role->RoleObject() : nullptr;
    // No hero loaded: no position to follow (the session's last known one would drag the grid
    // to a place nobody stands).
    if (!hero) return;
    const engine::Vector3 h = hero->transform()->localPosition();
    const float dx = h.x - MapCenterPos.x, dy = h.y - MapCenterPos.y;
    if (std::fabs(dx) < MapWidth / 3 && std::fabs(dy) < MapHeight / 3) return;
    // Condition rows: the centre moves on both axes, except that an axis on which the hero
    // stands exactly on the centre line stays: moving it would put the hero exactly on that
    // axis's limit, and the grid would swap back and forth every frame.
    indexOffsetX = dx <= 0 ? 1 : -1;
    indexOffsetY = dy >= 0 ? 1 : -1;
    if (dx == 0 && std::fabs(dy) >= MapHeight / 3) indexOffsetX = 0;
    if (dy == 0 && std::fabs(dx) >= MapWidth / 3) indexOffsetY = 0;
    MapCenterPos = {MapCenterPos.x - static_cast<float>(indexOffsetX) * CellWidth,
                    MapCenterPos.y + static_cast<float>(indexOffsetY) * CellHeight};
    SwapMapCell();
}

void MapManager::SwapMapCell() {
    std::array<engine::Ref<engine::GameObject>, 9> fresh{};
    for (int i = 0; i < 9 && i < static_cast<int>(MapChilds.size()); ++i) {
        const int r0 = i / 3, c0 = i % 3;
        const int to = (c0 + indexOffsetX + 3) % 3 + 3 * ((r0 + indexOffsetY + 3) % 3);
        fresh[static_cast<size_t>(to)] = MapChilds[static_cast<size_t>(i)];
        OstraDebug::Log("原来的index" + std::to_string(i) + "变换后的index" + std::to_string(to));
    }
    for (int i = 0; i < 9 && i < static_cast<int>(MapChilds.size()); ++i) {
        MapChilds[static_cast<size_t>(i)] = fresh[static_cast<size_t>(i)];
        engine::GameObject* tile = fresh[static_cast<size_t>(i)].Get();
        if (!tile) continue;
        const engine::Vector2 p = CalMapPos(i / 3 + 1, i % 3 + 1);
        engine::Transform* t = tile->transform();
        t->SetLocalPosition({p.x, p.y, t->localPosition().z});
    }
    swapTime += 1;
}

}  // namespace ostra
