#include "game/data/RoleTemplate.h"

namespace ostra {

RoleTemplate::RoleTemplate() = default;
RoleTemplate::~RoleTemplate() = default;

const TRoleInfo* RoleTemplate::GetTRoleInfo(int id) { return Find(id, DataGetterObject()); }

int RoleTemplate::GetTRoleInfoItems(std::vector<const TRoleInfo*>& list) { return AppendAll(list, DataGetterObject()); }

RoleTemplate::DataGetter* RoleTemplate::DataGetterObject() {
    if (!mDataGetterObject) mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return GetTRoleInfo(id); });
    return mDataGetterObject.get();
}

TRoleInfo* TRoleInfo::Init(int version, RoleTemplate::IDataGetter* /*getter*/) {
    // The records of this table refer to no other record of it, so there is nothing to resolve.
    if (mVersion != version) mVersion = version;
    return this;
}

std::string TRoleInfo::ToString() const { return DumpRecord<TRoleInfo>("TRoleInfo", *this, Columns()); }

std::span<const DataColumn<TRoleInfo>> TRoleInfo::Columns() {
    static const DataColumn<TRoleInfo> columns[] = {
        {"id", &TRoleInfo::_Id},
        {"name", &TRoleInfo::_Name},
        {"desc", &TRoleInfo::_Desc},
        {"icon", &TRoleInfo::_Icon},
        {"scale", &TRoleInfo::_Scale},
        {"baseHp", &TRoleInfo::_BaseHp},
        {"baseDef", &TRoleInfo::_BaseDef},
        {"baseSpeed", &TRoleInfo::_BaseSpeed},
        {"recover", &TRoleInfo::_Recover},
        {"pickRadius", &TRoleInfo::_PickRadius},
        {"bulletType", &TRoleInfo::_BulletType},
    };
    return columns;
}

}  // namespace ostra
