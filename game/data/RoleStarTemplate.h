#pragma once
// Bonus rates of each hero kind per star count. Readers match records by (roleType, starNum)
// while walking the whole table; the id only orders the records.

#include "game/data/DataColumn.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class TRoleStarInfo;

class RoleStarTemplate final : public RecordTable<TRoleStarInfo> {
public:
    static constexpr std::string_view TableName = "RoleStarTemplate";

    /// What a record is given to resolve ids into its own table.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const TRoleStarInfo* GetTRoleStarInfo(int id) = 0;
    };
    /// The table's getter: one function bound to the table's own lookup.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(std::function<const TRoleStarInfo*(int)> getter) : getter_(std::move(getter)) {}
        const TRoleStarInfo* GetTRoleStarInfo(int id) override { return getter_(id); }

    private:
        std::function<const TRoleStarInfo*(int)> getter_;
    };

    RoleStarTemplate();
    ~RoleStarTemplate() override;

    /// The record with this id, stamped with the current version; null when there is none.
    const TRoleStarInfo* GetTRoleStarInfo(int id);
    /// Appends every record in id order to `list` (not cleared first); answers the table size.
    int GetTRoleStarInfoItems(std::vector<const TRoleStarInfo*>& list);
    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;
};

/// Bonus rates of one hero kind at one star count.
class TRoleStarInfo {
public:
    int32_t id() const { return _Id; }
    int32_t roleType() const { return _RoleType; }
    int32_t starNum() const { return _StarNum; }
    float hpRate() const { return _HpRate; }
    float attackRate() const { return _AttackRate; }
    float cdRate() const { return _CdRate; }
    float speedRate() const { return _SpeedRate; }
    float recoverRate() const { return _RecoverRate; }

    /// Stamps the table version (written only when it differs); answers the record itself.
    TRoleStarInfo* Init(int version, RoleStarTemplate::IDataGetter* getter);
    /// One-line dump: "[TRoleStarInfo]{id:..., ...}" with the columns in table order.
    std::string ToString() const;
    /// The column layout, in table order.
    static std::span<const DataColumn<TRoleStarInfo>> Columns();

private:
    int32_t _Id = 0;
    int32_t _RoleType = 0;
    int32_t _StarNum = 0;
    float _HpRate = 0;
    float _AttackRate = 0;
    float _CdRate = 0;
    float _SpeedRate = 0;
    float _RecoverRate = 0;

public:
    /// The table version this record was last stamped with (0 until first handed out).
    int32_t mVersion = 0;
};

}  // namespace ostra
