#include "game/data/AwardTemplate.h"

namespace ostra {

AwardTemplate::AwardTemplate() = default;
AwardTemplate::~AwardTemplate() = default;

const AwardInfo* AwardTemplate::GetAwardInfo(int id) { return Find(id, DataGetterObject()); }

int AwardTemplate::GetAwardInfoItems(std::vector<const AwardInfo*>& list) { return AppendAll(list, DataGetterObject()); }

AwardTemplate::DataGetter* AwardTemplate::DataGetterObject() {
    if (!mDataGetterObject) mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return GetAwardInfo(id); });
    return mDataGetterObject.get();
}

AwardInfo* AwardInfo::Init(int version, AwardTemplate::IDataGetter* /*getter*/) {
    // The records of this table refer to no other record of it, so there is nothing to resolve.
    if (mVersion != version) mVersion = version;
    return this;
}

std::string AwardInfo::ToString() const { return DumpRecord<AwardInfo>("AwardInfo", *this, Columns()); }

std::span<const DataColumn<AwardInfo>> AwardInfo::Columns() {
    static const DataColumn<AwardInfo> columns[] = {
        {"id", &AwardInfo::_Id},
        {"type", &AwardInfo::_Type},
        {"value", &AwardInfo::_Value},
        {"image", &AwardInfo::_Image},
        {"maxGetNum", &AwardInfo::_MaxGetNum},
        {"tips", &AwardInfo::_Tips},
        {"desc", &AwardInfo::_Desc},
        {"allowedBullet", &AwardInfo::_AllowedBullet},
        {"bulletRate", &AwardInfo::_BulletRate},
    };
    return columns;
}

}  // namespace ostra
