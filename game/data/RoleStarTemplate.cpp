#include "game/data/RoleStarTemplate.h"

namespace ostra {

RoleStarTemplate::RoleStarTemplate() = default;
RoleStarTemplate::~RoleStarTemplate() = default;

const TRoleStarInfo* RoleStarTemplate::GetTRoleStarInfo(int id) { return Find(id, DataGetterObject()); }

int RoleStarTemplate::GetTRoleStarInfoItems(std::vector<const TRoleStarInfo*>& list) { return AppendAll(list, DataGetterObject()); }

RoleStarTemplate::DataGetter* RoleStarTemplate::DataGetterObject() {
    if (!mDataGetterObject) mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return GetTRoleStarInfo(id); });
    return mDataGetterObject.get();
}

TRoleStarInfo* TRoleStarInfo::Init(int version, RoleStarTemplate::IDataGetter* /*getter*/) {
    // The records of this table refer to no other record of it, so there is nothing to resolve.
    if (mVersion != version) mVersion = version;
    return this;
}

std::string TRoleStarInfo::ToString() const { return DumpRecord<TRoleStarInfo>("TRoleStarInfo", *this, Columns()); }

std::span<const DataColumn<TRoleStarInfo>> TRoleStarInfo::Columns() {
    static const DataColumn<TRoleStarInfo> columns[] = {
        {"id", &TRoleStarInfo::_Id},
        {"roleType", &TRoleStarInfo::_RoleType},
        {"starNum", &TRoleStarInfo::_StarNum},
        {"hpRate", &TRoleStarInfo::_HpRate},
        {"attackRate", &TRoleStarInfo::_AttackRate},
        {"cdRate", &TRoleStarInfo::_CdRate},
        {"speedRate", &TRoleStarInfo::_SpeedRate},
        {"recoverRate", &TRoleStarInfo::_RecoverRate},
    };
    return columns;
}

}  // namespace ostra
