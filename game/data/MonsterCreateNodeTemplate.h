#pragma once
// The monster streams of the stages: stage s owns the consecutive node ids s * 100 + 101 upward.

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

class MonsterCreateNodeInfo;

class MonsterCreateNodeTemplate final : public RecordTable<MonsterCreateNodeInfo> {
public:
    static constexpr std::string_view TableName = "MonsterCreateNodeTemplate";

    /// What a record is given to resolve ids into its own table.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const MonsterCreateNodeInfo* GetMonsterCreateNodeInfo(int id) = 0;
    };
    /// The table's getter: one function bound to the table's own lookup.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(std::function<const MonsterCreateNodeInfo*(int)> getter) : getter_(std::move(getter)) {}
        const MonsterCreateNodeInfo* GetMonsterCreateNodeInfo(int id) override { return getter_(id); }

    private:
        std::function<const MonsterCreateNodeInfo*(int)> getter_;
    };

    MonsterCreateNodeTemplate();
    ~MonsterCreateNodeTemplate() override;

    /// The record with this id, stamped with the current version; null when there is none.
    const MonsterCreateNodeInfo* GetMonsterCreateNodeInfo(int id);
    /// Appends every record in id order to `list` (not cleared first); answers the table size.
    int GetMonsterCreateNodeInfoItems(std::vector<const MonsterCreateNodeInfo*>& list);
    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;
};

/// One stream of monsters: active strictly between startTime and endTime, its rate going
/// linearly from minSpeed to maxSpeed (monsters per second).
class MonsterCreateNodeInfo {
public:
    int32_t id() const { return _Id; }
    int32_t startTime() const { return _StartTime; }
    int32_t endTime() const { return _EndTime; }
    float minSpeed() const { return _MinSpeed; }
    float maxSpeed() const { return _MaxSpeed; }
    int32_t monsterId() const { return _MonsterId; }

    /// Stamps the table version (written only when it differs); answers the record itself.
    MonsterCreateNodeInfo* Init(int version, MonsterCreateNodeTemplate::IDataGetter* getter);
    /// One-line dump: "[MonsterCreateNodeInfo]{id:..., ...}" with the columns in table order.
    std::string ToString() const;
    /// The column layout, in table order.
    static std::span<const DataColumn<MonsterCreateNodeInfo>> Columns();

private:
    int32_t _Id = 0;
    int32_t _StartTime = 0;
    int32_t _EndTime = 0;
    float _MinSpeed = 0;
    float _MaxSpeed = 0;
    int32_t _MonsterId = 0;

public:
    /// The table version this record was last stamped with (0 until first handed out).
    int32_t mVersion = 0;
};

}  // namespace ostra
