#pragma once
// The level-up award draw as the hero's level-up calls it. The game scene's AwardManager
// (game/drops), which derives from IAwardManager, implements this too; the hero reaches it as
// IAwardManager::Instance() seen through this interface.

#include <vector>

namespace ostra {

class AwardInfo;

class IAwardDraw {
public:
    virtual ~IAwardDraw() = default;
    /// Draws `Count` awards for one offer, in draw order.
    virtual std::vector<const AwardInfo*> GetRandomAwardInfo(int Count) = 0;
};

}  // namespace ostra
