#pragma once
// The stages. A stage id is also the base of its creation-node ids (id * 100 + 101, ...).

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

class LevelInfo;

class OstraLevelTemplate final : public RecordTable<LevelInfo> {
public:
    static constexpr std::string_view TableName = "OstraLevelTemplate";

    /// What a record is given to resolve ids into its own table.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const LevelInfo* GetLevelInfo(int id) = 0;
    };
    /// The table's getter: one function bound to the table's own lookup.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(std::function<const LevelInfo*(int)> getter) : getter_(std::move(getter)) {}
        const LevelInfo* GetLevelInfo(int id) override { return getter_(id); }

    private:
        std::function<const LevelInfo*(int)> getter_;
    };

    OstraLevelTemplate();
    ~OstraLevelTemplate() override;

    /// The record with this id, stamped with the current version; null when there is none.
    const LevelInfo* GetLevelInfo(int id);
    /// Appends every record in id order to `list` (not cleared first); answers the table size.
    int GetLevelInfoItems(std::vector<const LevelInfo*>& list);
    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;
};

/// One stage: how long it runs before its boss comes, and which boss.
class LevelInfo {
public:
    int32_t id() const { return _Id; }
    const std::string& mapPath() const { return _MapPath; }
    int32_t levelTime() const { return _LevelTime; }
    int32_t bossId() const { return _BossId; }

    /// Stamps the table version (written only when it differs); answers the record itself.
    LevelInfo* Init(int version, OstraLevelTemplate::IDataGetter* getter);
    /// One-line dump: "[LevelInfo]{id:..., ...}" with the columns in table order.
    std::string ToString() const;
    /// The column layout, in table order.
    static std::span<const DataColumn<LevelInfo>> Columns();

private:
    int32_t _Id = 0;
    std::string _MapPath;
    int32_t _LevelTime = 0;
    int32_t _BossId = 0;

public:
    /// The table version this record was last stamped with (0 until first handed out).
    int32_t mVersion = 0;
};

}  // namespace ostra
