#pragma once
// The hero kinds: one record per hero kind, keyed by its RoleType value.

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

class TRoleInfo;

class RoleTemplate final : public RecordTable<TRoleInfo> {
public:
    static constexpr std::string_view TableName = "RoleTemplate";

    /// What a record is given to resolve ids into its own table.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const TRoleInfo* GetTRoleInfo(int id) = 0;
    };
    /// The table's getter: one function bound to the table's own lookup.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(std::function<const TRoleInfo*(int)> getter) : getter_(std::move(getter)) {}
        const TRoleInfo* GetTRoleInfo(int id) override { return getter_(id); }

    private:
        std::function<const TRoleInfo*(int)> getter_;
    };

    RoleTemplate();
    ~RoleTemplate() override;

    /// The record with this id, stamped with the current version; null when there is none.
    const TRoleInfo* GetTRoleInfo(int id);
    /// Appends every record in id order to `list` (not cleared first); answers the table size.
    int GetTRoleInfoItems(std::vector<const TRoleInfo*>& list);
    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;
};

/// One hero kind and its base values; `id` is the RoleType value.
class TRoleInfo {
public:
    int32_t id() const { return _Id; }
    const std::string& name() const { return _Name; }
    const std::string& desc() const { return _Desc; }
    const std::string& icon() const { return _Icon; }
    int32_t scale() const { return _Scale; }
    int32_t baseHp() const { return _BaseHp; }
    int32_t baseDef() const { return _BaseDef; }
    int32_t baseSpeed() const { return _BaseSpeed; }
    int32_t recover() const { return _Recover; }
    float pickRadius() const { return _PickRadius; }
    int32_t bulletType() const { return _BulletType; }

    /// Stamps the table version (written only when it differs); answers the record itself.
    TRoleInfo* Init(int version, RoleTemplate::IDataGetter* getter);
    /// One-line dump: "[TRoleInfo]{id:..., ...}" with the columns in table order.
    std::string ToString() const;
    /// The column layout, in table order.
    static std::span<const DataColumn<TRoleInfo>> Columns();

private:
    int32_t _Id = 0;
    std::string _Name;
    std::string _Desc;
    std::string _Icon;
    int32_t _Scale = 0;
    int32_t _BaseHp = 0;
    int32_t _BaseDef = 0;
    int32_t _BaseSpeed = 0;
    int32_t _Recover = 0;
    float _PickRadius = 0;
    int32_t _BulletType = 0;

public:
    /// The table version this record was last stamped with (0 until first handed out).
    int32_t mVersion = 0;
};

}  // namespace ostra
