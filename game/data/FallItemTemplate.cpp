#include "game/data/FallItemTemplate.h"

namespace ostra {

FallItemTemplate::FallItemTemplate() = default;
FallItemTemplate::~FallItemTemplate() = default;

const FallItemInfo* FallItemTemplate::GetFallItemInfo(int id) { return Find(id, DataGetterObject()); }

int FallItemTemplate::GetFallItemInfoItems(std::vector<const FallItemInfo*>& list) { return AppendAll(list, DataGetterObject()); }

FallItemTemplate::DataGetter* FallItemTemplate::DataGetterObject() {
    if (!mDataGetterObject) mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return GetFallItemInfo(id); });
    return mDataGetterObject.get();
}

FallItemInfo* FallItemInfo::Init(int version, FallItemTemplate::IDataGetter* /*getter*/) {
    // The records of this table refer to no other record of it, so there is nothing to resolve.
    if (mVersion != version) mVersion = version;
    return this;
}

std::string FallItemInfo::ToString() const { return DumpRecord<FallItemInfo>("FallItemInfo", *this, Columns()); }

std::span<const DataColumn<FallItemInfo>> FallItemInfo::Columns() {
    static const DataColumn<FallItemInfo> columns[] = {
        {"id", &FallItemInfo::_Id},
        {"prefabPath", &FallItemInfo::_PrefabPath},
        {"type", &FallItemInfo::_Type},
        {"value", &FallItemInfo::_Value},
        {"nearGet", &FallItemInfo::_NearGet},
    };
    return columns;
}

}  // namespace ostra
