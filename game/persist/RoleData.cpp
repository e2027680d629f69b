#include "game/persist/RoleData.h"

#include "game/data/RoleStarTemplate.h"
#include "game/persist/RecordJson.h"

#include <optional>

namespace ostra {
namespace {

std::optional<int32_t> StarId(const TRoleStarInfo* info) {
    if (!info) return std::nullopt;
    return info->id();
}

}  // namespace

// The record is never written to a file; its JSON form serves diagnostics. The star record is
// shared table data: it is written as its id (null when none) and never read back, nor is ID().
template <class Self, class Visitor>
void RoleData::Fields(Self& self, Visitor& v) {
    v("type", self.type);
    v("hp", self.hp);
    v("hpMax", self.hpMax);
    v("def", self.def);
    v("recover", self.recover);
    v("speed", self.speed);
    v("level", self.level);
    v("exp", self.exp);
    v("pickRadius", self.pickRadius);
    v("appealRadius", self.appealRadius);
    v("hpRate", self.hpRate);
    v("recoverRate", self.recoverRate);
    v("speedRate", self.speedRate);
    v("pickRate", self.pickRate);
    v("expRate", self.expRate);
    v("moneyRate", self.moneyRate);
    v.ReadOnly("roleStarInfo", StarId(self.roleStarInfo));
    v("bSpeedRate", self.bSpeedRate);
    v("bDurationRate", self.bDurationRate);
    v("bTrackCount", self.bTrackCount);
    v("bDamageRate", self.bDamageRate);
    v("bCdRate", self.bCdRate);
    v("bScaleRate", self.bScaleRate);
    v("bBuffRate", self.bBuffRate);
    v.ReadOnly("ID", self.ID());
}

void RoleData::WriteMembers(nlohmann::ordered_json& o) const { RecordJson::WriteFields(*this, o); }

void RoleData::ReadMembers(const nlohmann::ordered_json& o) { RecordJson::ReadFields(*this, o); }

}  // namespace ostra
