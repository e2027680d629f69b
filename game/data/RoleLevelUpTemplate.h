#pragma once
// The experience curve: the record with id N describes leaving hero level N. The highest level
// has no record, which is what stops levelling.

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

class RoleLevelUpInfo;

class RoleLevelUpTemplate final : public RecordTable<RoleLevelUpInfo> {
public:
    static constexpr std::string_view TableName = "RoleLevelUpTemplate";

    /// What a record is given to resolve ids into its own table.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const RoleLevelUpInfo* GetRoleLevelUpInfo(int id) = 0;
    };
    /// The table's getter: one function bound to the table's own lookup.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(std::function<const RoleLevelUpInfo*(int)> getter) : getter_(std::move(getter)) {}
        const RoleLevelUpInfo* GetRoleLevelUpInfo(int id) override { return getter_(id); }

    private:
        std::function<const RoleLevelUpInfo*(int)> getter_;
    };

    RoleLevelUpTemplate();
    ~RoleLevelUpTemplate() override;

    /// The record with this id, stamped with the current version; null when there is none.
    const RoleLevelUpInfo* GetRoleLevelUpInfo(int id);
    /// Appends every record in id order to `list` (not cleared first); answers the table size.
    int GetRoleLevelUpInfoItems(std::vector<const RoleLevelUpInfo*>& list);
    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;
};

/// Leaving hero level `id`: the cumulative experience needed and the level reached.
class RoleLevelUpInfo {
public:
    int32_t id() const { return _Id; }
    int32_t needExp() const { return _NeedExp; }
    int32_t hp() const { return _Hp; }
    int32_t attack() const { return _Attack; }
    int32_t def() const { return _Def; }
    int32_t level() const { return _Level; }
    float cd() const { return _Cd; }
    float speed() const { return _Speed; }
    float bulletSpeed() const { return _BulletSpeed; }
    int32_t recover() const { return _Recover; }

    /// Stamps the table version (written only when it differs); answers the record itself.
    RoleLevelUpInfo* Init(int version, RoleLevelUpTemplate::IDataGetter* getter);
    /// One-line dump: "[RoleLevelUpInfo]{id:..., ...}" with the columns in table order.
    std::string ToString() const;
    /// The column layout, in table order.
    static std::span<const DataColumn<RoleLevelUpInfo>> Columns();

private:
    int32_t _Id = 0;
    int32_t _NeedExp = 0;
    int32_t _Hp = 0;
    int32_t _Attack = 0;
    int32_t _Def = 0;
    int32_t _Level = 0;
    float _Cd = 0;
    float _Speed = 0;
    float _BulletSpeed = 0;
    int32_t _Recover = 0;

public:
    /// The table version this record was last stamped with (0 until first handed out).
    int32_t mVersion = 0;
};

}  // namespace ostra
