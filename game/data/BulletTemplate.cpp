#include "game/data/BulletTemplate.h"

namespace ostra {

BulletTemplate::BulletTemplate() = default;
BulletTemplate::~BulletTemplate() = default;

const TBulletInfo* BulletTemplate::GetTBulletInfo(int id) { return Find(id, DataGetterObject()); }

int BulletTemplate::GetTBulletInfoItems(std::vector<const TBulletInfo*>& list) { return AppendAll(list, DataGetterObject()); }

BulletTemplate::DataGetter* BulletTemplate::DataGetterObject() {
    if (!mDataGetterObject) mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return GetTBulletInfo(id); });
    return mDataGetterObject.get();
}

TBulletInfo* TBulletInfo::Init(int version, BulletTemplate::IDataGetter* /*getter*/) {
    // The records of this table refer to no other record of it, so there is nothing to resolve.
    if (mVersion != version) mVersion = version;
    return this;
}

std::string TBulletInfo::ToString() const { return DumpRecord<TBulletInfo>("TBulletInfo", *this, Columns()); }

std::span<const DataColumn<TBulletInfo>> TBulletInfo::Columns() {
    static const DataColumn<TBulletInfo> columns[] = {
        {"id", &TBulletInfo::_Id},
        {"tips", &TBulletInfo::_Tips},
        {"name", &TBulletInfo::_Name},
        {"desc", &TBulletInfo::_Desc},
        {"icon", &TBulletInfo::_Icon},
        {"spawnCd", &TBulletInfo::_SpawnCd},
        {"speed", &TBulletInfo::_Speed},
        {"duration", &TBulletInfo::_Duration},
        {"scale", &TBulletInfo::_Scale},
        {"trackCount", &TBulletInfo::_TrackCount},
        {"spawnOnceTime", &TBulletInfo::_SpawnOnceTime},
        {"hurtType", &TBulletInfo::_HurtType},
        {"hurtCd", &TBulletInfo::_HurtCd},
        {"hurtCount", &TBulletInfo::_HurtCount},
        {"damage", &TBulletInfo::_Damage},
        {"buffType", &TBulletInfo::_BuffType},
        {"buffValue", &TBulletInfo::_BuffValue},
    };
    return columns;
}

}  // namespace ostra
