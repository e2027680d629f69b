/*
 * Keeps the player's money, selected hero and hero stars, and draws heroes. A draw filters the
 * running scene's hero table down to heroes below the star cap, picks one and hands its id to
 * AddRole, which raises the star count and saves. Without a table the pool is empty and a draw
 * changes nothing. Money takes one path of scaling and clamping, whether or not the caller wants
 * the save.
 */
#include "game/persist/RoleSlotData.h"

#include "engine/core/Random.h"
#include "game/data/RoleTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/persist/DataMng.h"
#include "game/persist/RecordJson.h"

#include <cmath>
#include <limits>

namespace ostra {
namespace {

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// The hero table of the running scene; null when no tables are loaded.
RoleTemplate* HeroTable() {
    TemplateManager* tm = TemplateManager::Instance();
    return tm ? tm->GetTemp<RoleTemplate>() : nullptr;
}

// Truncates toward zero like a plain cast, but pins values beyond 32 bits to the nearest end
// instead of leaving them undefined.
int64_t TruncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<float>(kMin)) return kMin;
    if (value >= static_cast<float>(kMax)) return kMax;  // 2^31 as a float
    return static_cast<int64_t>(value);
}

}  // namespace

void RoleSlotData::AddMoney(int add) {
    GainMoney(add);
    Save();
}

void RoleSlotData::GainMoney(int add) {
    const float pickRate = DataMng::Instance()->RoleData.pickRate;
    // With a pickRate of 0.2, adding 7 gives 8.4 and so 8, and adding -7 gives -8. The gain fits
    // 32 bits, so the 64-bit sum below cannot overflow before it is clamped.
    const int64_t gain = TruncateToInt32((1.0f + pickRate) * static_cast<float>(add));
    // A wrapped total would turn a rich player poor; stay at the 32-bit end instead.
    int64_t total = static_cast<int64_t>(moneyNum) + gain;
    if (total < kMin) total = kMin;
    if (total > kMax) total = kMax;
    moneyNum = static_cast<int32_t>(total);
}

void RoleSlotData::SetSelectRole(int Id) {
    selectRoleId = Id;
    Save();
}

void RoleSlotData::AddRole(int Id) {
    auto it = PlayerOwn.find(Id);
    // A first copy enters the map at one star. A count at the 32-bit maximum stays put, since one
    // more would be signed overflow.
    if (it == PlayerOwn.end())
        PlayerOwn[Id] = 1;
    else if (it->second < std::numeric_limits<int32_t>::max())
        ++it->second;
    Save();
}

int32_t RoleSlotData::GetRoleStar(int Id) const {
    auto it = PlayerOwn.find(Id);
    return it == PlayerOwn.end() ? 0 : it->second;
}

bool RoleSlotData::CanRoll(int Id) const { return GetRoleStar(Id) < ROLE_MAX_STAR; }

std::vector<const TRoleInfo*> RoleSlotData::GetSlotPool() const {
    std::vector<const TRoleInfo*> pool;
    RoleTemplate* table = HeroTable();
    if (!table) return pool;
    table->GetTRoleInfoItems(pool);
    // A hero at 4 stars stays and one at 5 goes; a hero not owned counts as 0 and stays.
    std::erase_if(pool, [this](const TRoleInfo* info) { return !CanRoll(info->id()); });
    return pool;
}

const TRoleInfo* RoleSlotData::RandomGetRole() {
    std::vector<const TRoleInfo*> pool = GetSlotPool();
    // With an empty pool there is no valid index to pick, so this returns before anything is
    // changed or saved.
    if (pool.empty()) return nullptr;
    const TRoleInfo* info =
        pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
    AddRole(info->id());
    return info;
}

bool RoleSlotData::OwnBullet(int bulletId) const {
    RoleTemplate* table = HeroTable();
    if (!table) return false;
    for (const auto& [id, star] : PlayerOwn) {
        // An entry below one star does not count as owned, even though its id is in the map.
        if (star < 1) continue;
        const TRoleInfo* info = table->GetTRoleInfo(id);
        if (info && info->bulletType() == bulletId) return true;
    }
    return false;
}

void RoleSlotData::WriteMembers(nlohmann::ordered_json& o) const { RecordJson::WriteFields(*this, o); }

void RoleSlotData::ReadMembers(const nlohmann::ordered_json& o) { RecordJson::ReadFields(*this, o); }

}  // namespace ostra
