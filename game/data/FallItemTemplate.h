#pragma once
// The kinds of drops monsters leave: experience gems and money.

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

class FallItemInfo;

class FallItemTemplate final : public RecordTable<FallItemInfo> {
public:
    static constexpr std::string_view TableName = "FallItemTemplate";

    /// What a record is given to resolve ids into its own table.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const FallItemInfo* GetFallItemInfo(int id) = 0;
    };
    /// The table's getter: one function bound to the table's own lookup.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(std::function<const FallItemInfo*(int)> getter) : getter_(std::move(getter)) {}
        const FallItemInfo* GetFallItemInfo(int id) override { return getter_(id); }

    private:
        std::function<const FallItemInfo*(int)> getter_;
    };

    FallItemTemplate();
    ~FallItemTemplate() override;

    /// The record with this id, stamped with the current version; null when there is none.
    const FallItemInfo* GetFallItemInfo(int id);
    /// Appends every record in id order to `list` (not cleared first); answers the table size.
    int GetFallItemInfoItems(std::vector<const FallItemInfo*>& list);
    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;
};

/// One kind of drop: type 1 is experience, anything else money.
class FallItemInfo {
public:
    int32_t id() const { return _Id; }
    const std::string& prefabPath() const { return _PrefabPath; }
    int32_t type() const { return _Type; }
    int32_t value() const { return _Value; }
    int32_t nearGet() const { return _NearGet; }

    /// Stamps the table version (written only when it differs); answers the record itself.
    FallItemInfo* Init(int version, FallItemTemplate::IDataGetter* getter);
    /// One-line dump: "[FallItemInfo]{id:..., ...}" with the columns in table order.
    std::string ToString() const;
    /// The column layout, in table order.
    static std::span<const DataColumn<FallItemInfo>> Columns();

private:
    int32_t _Id = 0;
    std::string _PrefabPath;
    int32_t _Type = 0;
    int32_t _Value = 0;
    int32_t _NearGet = 0;

public:
    /// The table version this record was last stamped with (0 until first handed out).
    int32_t mVersion = 0;
};

}  // namespace ostra
