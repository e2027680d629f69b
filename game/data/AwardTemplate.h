#pragma once
// The level-up awards: general awards below id 1000, own-weapon awards from 1000 up.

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

class AwardInfo;

class AwardTemplate final : public RecordTable<AwardInfo> {
public:
    static constexpr std::string_view TableName = "AwardTemplate";

    /// What a record is given to resolve ids into its own table.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const AwardInfo* GetAwardInfo(int id) = 0;
    };
    /// The table's getter: one function bound to the table's own lookup.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(std::function<const AwardInfo*(int)> getter) : getter_(std::move(getter)) {}
        const AwardInfo* GetAwardInfo(int id) override { return getter_(id); }

    private:
        std::function<const AwardInfo*(int)> getter_;
    };

    AwardTemplate();
    ~AwardTemplate() override;

    /// The record with this id, stamped with the current version; null when there is none.
    const AwardInfo* GetAwardInfo(int id);
    /// Appends every record in id order to `list` (not cleared first); answers the table size.
    int GetAwardInfoItems(std::vector<const AwardInfo*>& list);
    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;
};

/// One level-up award; the two arrays pair weapon kinds with their amounts, index by index.
class AwardInfo {
public:
    int32_t id() const { return _Id; }
    int32_t type() const { return _Type; }
    float value() const { return _Value; }
    const std::string& image() const { return _Image; }
    int32_t maxGetNum() const { return _MaxGetNum; }
    const std::string& tips() const { return _Tips; }
    int32_t desc() const { return _Desc; }
    const std::vector<int32_t>& allowedBullet() const { return _AllowedBullet; }
    const std::vector<int32_t>& bulletRate() const { return _BulletRate; }

    /// Stamps the table version (written only when it differs); answers the record itself.
    AwardInfo* Init(int version, AwardTemplate::IDataGetter* getter);
    /// One-line dump: "[AwardInfo]{id:..., ...}" with the columns in table order.
    std::string ToString() const;
    /// The column layout, in table order.
    static std::span<const DataColumn<AwardInfo>> Columns();

private:
    int32_t _Id = 0;
    int32_t _Type = 0;
    float _Value = 0;
    std::string _Image;
    int32_t _MaxGetNum = 0;
    std::string _Tips;
    int32_t _Desc = 0;
    std::vector<int32_t> _AllowedBullet;
    std::vector<int32_t> _BulletRate;

public:
    /// The table version this record was last stamped with (0 until first handed out).
    int32_t mVersion = 0;
};

}  // namespace ostra
