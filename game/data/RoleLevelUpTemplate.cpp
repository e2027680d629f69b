#include "game/data/RoleLevelUpTemplate.h"

namespace ostra {

RoleLevelUpTemplate::RoleLevelUpTemplate() = default;
RoleLevelUpTemplate::~RoleLevelUpTemplate() = default;

const RoleLevelUpInfo* RoleLevelUpTemplate::GetRoleLevelUpInfo(int id) { return Find(id, DataGetterObject()); }

int RoleLevelUpTemplate::GetRoleLevelUpInfoItems(std::vector<const RoleLevelUpInfo*>& list) { return AppendAll(list, DataGetterObject()); }

RoleLevelUpTemplate::DataGetter* RoleLevelUpTemplate::DataGetterObject() {
    if (!mDataGetterObject) mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return GetRoleLevelUpInfo(id); });
    return mDataGetterObject.get();
}

RoleLevelUpInfo* RoleLevelUpInfo::Init(int version, RoleLevelUpTemplate::IDataGetter* /*getter*/) {
    // The records of this table refer to no other record of it, so there is nothing to resolve.
    if (mVersion != version) mVersion = version;
    return this;
}

std::string RoleLevelUpInfo::ToString() const { return DumpRecord<RoleLevelUpInfo>("RoleLevelUpInfo", *this, Columns()); }

std::span<const DataColumn<RoleLevelUpInfo>> RoleLevelUpInfo::Columns() {
    static const DataColumn<RoleLevelUpInfo> columns[] = {
        {"id", &RoleLevelUpInfo::_Id},
        {"needExp", &RoleLevelUpInfo::_NeedExp},
        {"hp", &RoleLevelUpInfo::_Hp},
        {"attack", &RoleLevelUpInfo::_Attack},
        {"def", &RoleLevelUpInfo::_Def},
        {"level", &RoleLevelUpInfo::_Level},
        {"cd", &RoleLevelUpInfo::_Cd},
        {"speed", &RoleLevelUpInfo::_Speed},
        {"bulletSpeed", &RoleLevelUpInfo::_BulletSpeed},
        {"recover", &RoleLevelUpInfo::_Recover},
    };
    return columns;
}

}  // namespace ostra
