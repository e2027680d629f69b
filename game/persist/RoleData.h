#pragma once
// The hero's numbers in the running battle: hit points, level and experience, movement, pickup
// reach and the bonus rates that awards and talents raise. One instance lives in DataMng for the
// whole program run and is rebuilt for every battle; it is a record kind but is never loaded or
// saved. The carried weapons and the talent applier join it with their own types.

#include "game/data/RoleType.h"
#include "game/persist/Storage.h"

#include <cstdint>

namespace ostra {

class TRoleStarInfo;

class RoleData : public Storage {
public:
    RoleType type = static_cast<RoleType>(0);
    int32_t hp = 0;
    int32_t hpMax = 0;
    int32_t def = 0;
    int32_t recover = 0;
    float speed = 1.0f;
    int32_t level = 1;
    int32_t exp = 0;
    float pickRadius = 0.5f;
    float appealRadius = 2.0f;
    float hpRate = 0.0f;
    float recoverRate = 0.0f;
    float speedRate = 0.0f;
    float pickRate = 0.0f;
    float expRate = 0.0f;
    float moneyRate = 0.0f;
    /// The star record applied to this battle; shared with its table, never owned.
    const TRoleStarInfo* roleStarInfo = nullptr;
    float bSpeedRate = 0.0f;
    float bDurationRate = 0.0f;
    int32_t bTrackCount = 0;
    float bDamageRate = 0.0f;
    float bCdRate = 0.0f;
    float bScaleRate = 0.0f;
    float bBuffRate = 0.0f;

    /// The hero kind as its number.
    int32_t ID() const { return static_cast<int32_t>(type); }

    /// Every member once, in the order of its JSON form, for writing and reading alike (defined
    /// with the record's JSON form in RoleData.cpp).
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v);

    std::string GetName() const override { return "RoleData"; }
    void WriteMembers(nlohmann::ordered_json& o) const override;
    void ReadMembers(const nlohmann::ordered_json& o) override;
};

}  // namespace ostra
