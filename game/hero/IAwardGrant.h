#pragma once
// The level-up award's grant as the award choice screen calls it. The game scene's AwardManager
// (game/drops), which derives from IAwardManager, implements this beside IAwardDraw; the screen
// reaches it as IAwardManager::Instance() seen through this interface.

namespace ostra {

class IBulletObject;

class IAwardGrant {
public:
    virtual ~IAwardGrant() = default;
    /// Applies award `AwardID` with `AwardValue`, to `bullet` for a weapon award (may be null).
    virtual void RoleObtainAward(int AwardID, float AwardValue, IBulletObject* bullet) = 0;
};

}  // namespace ostra
