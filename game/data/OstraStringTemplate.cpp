#include "game/data/OstraStringTemplate.h"

namespace ostra {

OstraStringTemplate::OstraStringTemplate() = default;
OstraStringTemplate::~OstraStringTemplate() = default;

const TStrInfo* OstraStringTemplate::GetTStrInfo(int id) { return Find(id, DataGetterObject()); }

int OstraStringTemplate::GetTStrInfoItems(std::vector<const TStrInfo*>& list) { return AppendAll(list, DataGetterObject()); }

OstraStringTemplate::DataGetter* OstraStringTemplate::DataGetterObject() {
    if (!mDataGetterObject) mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return GetTStrInfo(id); });
    return mDataGetterObject.get();
}

TStrInfo* TStrInfo::Init(int version, OstraStringTemplate::IDataGetter* /*getter*/) {
    // The records of this table refer to no other record of it, so there is nothing to resolve.
    if (mVersion != version) mVersion = version;
    return this;
}

std::string TStrInfo::ToString() const { return DumpRecord<TStrInfo>("TStrInfo", *this, Columns()); }

std::span<const DataColumn<TStrInfo>> TStrInfo::Columns() {
    static const DataColumn<TStrInfo> columns[] = {
        {"id", &TStrInfo::_Id},
        {"strchinese", &TStrInfo::_Strchinese},
        {"strenglish", &TStrInfo::_Strenglish},
    };
    return columns;
}

}  // namespace ostra
