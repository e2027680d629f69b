#pragma once
// Base values of every weapon kind, keyed by BulletType value; also holds the monster
// projectile (id 1000).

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

class TBulletInfo;

class BulletTemplate final : public RecordTable<TBulletInfo> {
public:
    static constexpr std::string_view TableName = "BulletTemplate";

    /// What a record is given to resolve ids into its own table.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const TBulletInfo* GetTBulletInfo(int id) = 0;
    };
    /// The table's getter: one function bound to the table's own lookup.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(std::function<const TBulletInfo*(int)> getter) : getter_(std::move(getter)) {}
        const TBulletInfo* GetTBulletInfo(int id) override { return getter_(id); }

    private:
        std::function<const TBulletInfo*(int)> getter_;
    };

    BulletTemplate();
    ~BulletTemplate() override;

    /// The record with this id, stamped with the current version; null when there is none.
    const TBulletInfo* GetTBulletInfo(int id);
    /// Appends every record in id order to `list` (not cleared first); answers the table size.
    int GetTBulletInfoItems(std::vector<const TBulletInfo*>& list);
    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;
};

/// Base values of one weapon kind, before any bonus.
class TBulletInfo {
public:
    int32_t id() const { return _Id; }
    const std::string& tips() const { return _Tips; }
    int32_t name() const { return _Name; }
    const std::string& desc() const { return _Desc; }
    const std::string& icon() const { return _Icon; }
    float spawnCd() const { return _SpawnCd; }
    float speed() const { return _Speed; }
    float duration() const { return _Duration; }
    int32_t scale() const { return _Scale; }
    int32_t trackCount() const { return _TrackCount; }
    float spawnOnceTime() const { return _SpawnOnceTime; }
    int32_t hurtType() const { return _HurtType; }
    float hurtCd() const { return _HurtCd; }
    int32_t hurtCount() const { return _HurtCount; }
    float damage() const { return _Damage; }
    int32_t buffType() const { return _BuffType; }
    float buffValue() const { return _BuffValue; }

    /// Stamps the table version (written only when it differs); answers the record itself.
    TBulletInfo* Init(int version, BulletTemplate::IDataGetter* getter);
    /// One-line dump: "[TBulletInfo]{id:..., ...}" with the columns in table order.
    std::string ToString() const;
    /// The column layout, in table order.
    static std::span<const DataColumn<TBulletInfo>> Columns();

private:
    int32_t _Id = 0;
    std::string _Tips;
    int32_t _Name = 0;
    std::string _Desc;
    std::string _Icon;
    float _SpawnCd = 0;
    float _Speed = 0;
    float _Duration = 0;
    int32_t _Scale = 0;
    int32_t _TrackCount = 0;
    float _SpawnOnceTime = 0;
    int32_t _HurtType = 0;
    float _HurtCd = 0;
    int32_t _HurtCount = 0;
    float _Damage = 0;
    int32_t _BuffType = 0;
    float _BuffValue = 0;

public:
    /// The table version this record was last stamped with (0 until first handed out).
    int32_t mVersion = 0;
};

}  // namespace ostra
