#include "game/data/MonsterTemplate.h"

namespace ostra {

MonsterTemplate::MonsterTemplate() = default;
MonsterTemplate::~MonsterTemplate() = default;

const MonsterInfo* MonsterTemplate::GetMonsterInfo(int id) { return Find(id, DataGetterObject()); }

int MonsterTemplate::GetMonsterInfoItems(std::vector<const MonsterInfo*>& list) { return AppendAll(list, DataGetterObject()); }

MonsterTemplate::DataGetter* MonsterTemplate::DataGetterObject() {
    if (!mDataGetterObject) mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return GetMonsterInfo(id); });
    return mDataGetterObject.get();
}

MonsterInfo* MonsterInfo::Init(int version, MonsterTemplate::IDataGetter* /*getter*/) {
    // The records of this table refer to no other record of it, so there is nothing to resolve.
    if (mVersion != version) mVersion = version;
    return this;
}

std::string MonsterInfo::ToString() const { return DumpRecord<MonsterInfo>("MonsterInfo", *this, Columns()); }

std::span<const DataColumn<MonsterInfo>> MonsterInfo::Columns() {
    static const DataColumn<MonsterInfo> columns[] = {
        {"id", &MonsterInfo::_Id},
        {"name", &MonsterInfo::_Name},
        {"desc", &MonsterInfo::_Desc},
        {"type", &MonsterInfo::_Type},
        {"hp", &MonsterInfo::_Hp},
        {"speed", &MonsterInfo::_Speed},
        {"attack", &MonsterInfo::_Attack},
        {"prefabPath", &MonsterInfo::_PrefabPath},
        {"fallItem", &MonsterInfo::_FallItem},
        {"fallProbablity", &MonsterInfo::_FallProbablity},
        {"splitNum", &MonsterInfo::_SplitNum},
        {"splitMonsterId", &MonsterInfo::_SplitMonsterId},
        {"bulletType", &MonsterInfo::_BulletType},
    };
    return columns;
}

}  // namespace ostra
