#pragma once
// The monster kinds: ids below 1000 are ordinary monsters, 1000 and above bosses.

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

class MonsterInfo;

class MonsterTemplate final : public RecordTable<MonsterInfo> {
public:
    static constexpr std::string_view TableName = "MonsterTemplate";

    /// What a record is given to resolve ids into its own table.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const MonsterInfo* GetMonsterInfo(int id) = 0;
    };
    /// The table's getter: one function bound to the table's own lookup.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(std::function<const MonsterInfo*(int)> getter) : getter_(std::move(getter)) {}
        const MonsterInfo* GetMonsterInfo(int id) override { return getter_(id); }

    private:
        std::function<const MonsterInfo*(int)> getter_;
    };

    MonsterTemplate();
    ~MonsterTemplate() override;

    /// The record with this id, stamped with the current version; null when there is none.
    const MonsterInfo* GetMonsterInfo(int id);
    /// Appends every record in id order to `list` (not cleared first); answers the table size.
    int GetMonsterInfoItems(std::vector<const MonsterInfo*>& list);
    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;
};

/// One monster kind; fallProbablity[i] is the chance of the drop fallItem[i].
class MonsterInfo {
public:
    int32_t id() const { return _Id; }
    const std::string& name() const { return _Name; }
    const std::string& desc() const { return _Desc; }
    int32_t type() const { return _Type; }
    int32_t hp() const { return _Hp; }
    float speed() const { return _Speed; }
    int32_t attack() const { return _Attack; }
    const std::string& prefabPath() const { return _PrefabPath; }
    const std::vector<int32_t>& fallItem() const { return _FallItem; }
    const std::vector<float>& fallProbablity() const { return _FallProbablity; }
    int32_t splitNum() const { return _SplitNum; }
    int32_t splitMonsterId() const { return _SplitMonsterId; }
    int32_t bulletType() const { return _BulletType; }

    /// Stamps the table version (written only when it differs); answers the record itself.
    MonsterInfo* Init(int version, MonsterTemplate::IDataGetter* getter);
    /// One-line dump: "[MonsterInfo]{id:..., ...}" with the columns in table order.
    std::string ToString() const;
    /// The column layout, in table order.
    static std::span<const DataColumn<MonsterInfo>> Columns();

private:
    int32_t _Id = 0;
    std::string _Name;
    std::string _Desc;
    int32_t _Type = 0;
    int32_t _Hp = 0;
    float _Speed = 0;
    int32_t _Attack = 0;
    std::string _PrefabPath;
    std::vector<int32_t> _FallItem;
    std::vector<float> _FallProbablity;
    int32_t _SplitNum = 0;
    int32_t _SplitMonsterId = 0;
    int32_t _BulletType = 0;

public:
    /// The table version this record was last stamped with (0 until first handed out).
    int32_t mVersion = 0;
};

}  // namespace ostra
