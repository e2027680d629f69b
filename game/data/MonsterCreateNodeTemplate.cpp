#include "game/data/MonsterCreateNodeTemplate.h"

namespace ostra {

MonsterCreateNodeTemplate::MonsterCreateNodeTemplate() = default;
MonsterCreateNodeTemplate::~MonsterCreateNodeTemplate() = default;

const MonsterCreateNodeInfo* MonsterCreateNodeTemplate::GetMonsterCreateNodeInfo(int id) { return Find(id, DataGetterObject()); }

int MonsterCreateNodeTemplate::GetMonsterCreateNodeInfoItems(std::vector<const MonsterCreateNodeInfo*>& list) { return AppendAll(list, DataGetterObject()); }

MonsterCreateNodeTemplate::DataGetter* MonsterCreateNodeTemplate::DataGetterObject() {
    if (!mDataGetterObject) mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return GetMonsterCreateNodeInfo(id); });
    return mDataGetterObject.get();
}

MonsterCreateNodeInfo* MonsterCreateNodeInfo::Init(int version, MonsterCreateNodeTemplate::IDataGetter* /*getter*/) {
    // The records of this table refer to no other record of it, so there is nothing to resolve.
    if (mVersion != version) mVersion = version;
    return this;
}

std::string MonsterCreateNodeInfo::ToString() const { return DumpRecord<MonsterCreateNodeInfo>("MonsterCreateNodeInfo", *this, Columns()); }

std::span<const DataColumn<MonsterCreateNodeInfo>> MonsterCreateNodeInfo::Columns() {
    static const DataColumn<MonsterCreateNodeInfo> columns[] = {
        {"id", &MonsterCreateNodeInfo::_Id},
        {"startTime", &MonsterCreateNodeInfo::_StartTime},
        {"endTime", &MonsterCreateNodeInfo::_EndTime},
        {"minSpeed", &MonsterCreateNodeInfo::_MinSpeed},
        {"maxSpeed", &MonsterCreateNodeInfo::_MaxSpeed},
        {"monsterId", &MonsterCreateNodeInfo::_MonsterId},
    };
    return columns;
}

}  // namespace ostra
