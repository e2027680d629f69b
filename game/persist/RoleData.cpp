#include "game/persist/RoleData.h"

#include "game/data/RoleStarTemplate.h"
#include "game/persist/RecordJson.h"

namespace ostra {

// The record is never written to a file; its JSON form serves diagnostics. The star record is
// shared table data: it is written as its id (null when none) and never read back.
void RoleData::WriteMembers(nlohmann::ordered_json& o) const {
    o["type"] = static_cast<int32_t>(type);
    o["hp"] = hp;
    o["hpMax"] = hpMax;
    o["def"] = def;
    o["recover"] = recover;
    o["speed"] = speed;
    o["level"] = level;
    o["exp"] = exp;
    o["pickRadius"] = pickRadius;
    o["appealRadius"] = appealRadius;
    o["hpRate"] = hpRate;
    o["recoverRate"] = recoverRate;
    o["speedRate"] = speedRate;
    o["pickRate"] = pickRate;
    o["expRate"] = expRate;
    o["moneyRate"] = moneyRate;
    if (roleStarInfo)
        o["roleStarInfo"] = roleStarInfo->id();
    else
        o["roleStarInfo"] = nullptr;
    o["bSpeedRate"] = bSpeedRate;
    o["bDurationRate"] = bDurationRate;
    o["bTrackCount"] = bTrackCount;
    o["bDamageRate"] = bDamageRate;
    o["bCdRate"] = bCdRate;
    o["bScaleRate"] = bScaleRate;
    o["bBuffRate"] = bBuffRate;
    o["ID"] = ID();
}

void RoleData::ReadMembers(const nlohmann::ordered_json& o) {
    int32_t kind = static_cast<int32_t>(type);
    RecordJson::Read(o, "type", kind);
    type = static_cast<RoleType>(kind);
    RecordJson::Read(o, "hp", hp);
    RecordJson::Read(o, "hpMax", hpMax);
    RecordJson::Read(o, "def", def);
    RecordJson::Read(o, "recover", recover);
    RecordJson::Read(o, "speed", speed);
    RecordJson::Read(o, "level", level);
    RecordJson::Read(o, "exp", exp);
    RecordJson::Read(o, "pickRadius", pickRadius);
    RecordJson::Read(o, "appealRadius", appealRadius);
    RecordJson::Read(o, "hpRate", hpRate);
    RecordJson::Read(o, "recoverRate", recoverRate);
    RecordJson::Read(o, "speedRate", speedRate);
    RecordJson::Read(o, "pickRate", pickRate);
    RecordJson::Read(o, "expRate", expRate);
    RecordJson::Read(o, "moneyRate", moneyRate);
    RecordJson::Read(o, "bSpeedRate", bSpeedRate);
    RecordJson::Read(o, "bDurationRate", bDurationRate);
    RecordJson::Read(o, "bTrackCount", bTrackCount);
    RecordJson::Read(o, "bDamageRate", bDamageRate);
    RecordJson::Read(o, "bCdRate", bCdRate);
    RecordJson::Read(o, "bScaleRate", bScaleRate);
    RecordJson::Read(o, "bBuffRate", bBuffRate);
}

}  // namespace ostra
