#pragma once
// The ground: a 3 x 3 grid of tiles that follows the hero. Once the hero is a third of the
// map's width or height away from the grid's centre, the centre moves one tile diagonally
// toward it and the nine tiles are dealt to their new slots around it. Slot i is row i / 3 + 1,
// column i % 3 + 1; slot 0 is bottom right, 4 the centre, 8 top left.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace ostra {

class MapManager : public engine::Component {
    OSTRA_COMPONENT(MapManager, engine::Component)
public:
    static MapManager* Instance();

    float MapHeight = 0;
    float MapWidth = 0;
    float MapShowWidth = 0;
    float MapShowHeight = 0;
    engine::Vector2 MapCenterPos{};
    std::vector<engine::Ref<engine::GameObject>> MapChilds;
    float CellHeight = 0;
    float CellWidth = 0;
    int swapTime = 0;
    int indexOffsetX = 0;
    int indexOffsetY = 0;

    /// Follows the hero by one step when it has left the grid's middle (no hero: nothing).
    void ConnectMap();
    /// Deals the tiles to their slots after a move and places them around the centre.
    void SwapMapCell();
    /// A slot's tile position around the centre.
    engine::Vector2 CalMapPos(int row, int col) const;

    static void Reflect(engine::FieldTable<MapManager>& t);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<MapManager> instance_;
};

}  // namespace ostra
