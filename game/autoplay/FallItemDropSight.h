#pragma once
// The bot's view of the drops: the resting drops of the scene's FallItemManager, nearest to the
// hero first. Drops in flight are already on their way to the hero and are not sought.

#include "game/autoplay/SceneBattleView.h"

#include <utility>
#include <vector>

namespace ostra {

class FallItemDropSight final : public DropSight {
public:
    void NearestDrops(engine::Vector2 hero, int count, std::vector<engine::Vector2>& out) override;

private:
    // Squared distance and position of every drop seen this frame; kept between frames.
    std::vector<std::pair<float, engine::Vector2>> seen_;
};

}  // namespace ostra
