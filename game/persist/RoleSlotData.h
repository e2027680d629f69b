#pragma once
// The player's lasting progress: owned heroes and their stars, money, the hero selected for the
// next battle and the stage progress. Every operation that changes it saves it at once; a field
// changed directly (CurLevelId) reaches the file with the next save.

#include "game/persist/Storage.h"

#include <cstdint>
#include <map>
#include <vector>

namespace ostra {

class TRoleInfo;

class RoleSlotData : public Storage {
public:
    /// The highest star count a hero can reach through draws.
    static constexpr int32_t ROLE_MAX_STAR = 5;

    /// Hero id -> star count; a hero missing here is not owned (star 0).
    std::map<int32_t, int32_t> PlayerOwn{{1, 1}};
    int32_t moneyNum = 1000;
    int32_t selectRoleId = 1;
    int32_t CurLevelId = 0;

    /// Current money.
    int32_t MoneyNum() const { return moneyNum; }

    /// Adds a coin amount scaled by the current hero's pickup bonus (truncated toward zero) and
    /// saves. The total stays within 32 bits rather than wrapping.
    void AddMoney(int add);
    /// AddMoney without the save: for callers that take many amounts in one frame and save the
    /// record once afterwards (the drops' coins).
    void GainMoney(int add);
    /// Selects the hero of the next battle and saves; ownership is the caller's concern.
    void SetSelectRole(int Id);
    /// One star more for an owned hero, or ownership at one star; saves. No cap here.
    void AddRole(int Id);
    /// Star count of a hero, 0 when not owned.
    int32_t GetRoleStar(int Id) const;
    /// True while the hero is below the highest star count and can still come out of a draw.
    bool CanRoll(int Id) const;
    /// Hero records, in table order, whose hero is below the highest star count.
    std::vector<const TRoleInfo*> GetSlotPool() const;
    /// One draw: a uniform pick from GetSlotPool(), then AddRole. Null when the pool is empty.
    const TRoleInfo* RandomGetRole();
    /// True when some owned hero starts with the weapon kind `bulletId`.
    bool OwnBullet(int bulletId) const;

    /// Every persisted member once, in file order: fields, then read-only properties
    /// (MoneyNum is written, never read: moneyNum is the truth). Serves both writing and reading
    /// (RecordJson::WriteFields, ReadFields).
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("PlayerOwn", self.PlayerOwn);
        v("moneyNum", self.moneyNum);
        v("selectRoleId", self.selectRoleId);
        v("CurLevelId", self.CurLevelId);
        v.ReadOnly("MoneyNum", self.MoneyNum());
    }

    std::string GetName() const override { return "RoleSlotData"; }
    void WriteMembers(nlohmann::ordered_json& o) const override;
    void ReadMembers(const nlohmann::ordered_json& o) override;
};

}  // namespace ostra
