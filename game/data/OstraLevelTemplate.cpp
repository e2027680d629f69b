#include "game/data/OstraLevelTemplate.h"

namespace ostra {

OstraLevelTemplate::OstraLevelTemplate() = default;
OstraLevelTemplate::~OstraLevelTemplate() = default;

const LevelInfo* OstraLevelTemplate::GetLevelInfo(int id) { return Find(id, DataGetterObject()); }

int OstraLevelTemplate::GetLevelInfoItems(std::vector<const LevelInfo*>& list) { return AppendAll(list, DataGetterObject()); }

OstraLevelTemplate::DataGetter* OstraLevelTemplate::DataGetterObject() {
    if (!mDataGetterObject) mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return GetLevelInfo(id); });
    return mDataGetterObject.get();
}

LevelInfo* LevelInfo::Init(int version, OstraLevelTemplate::IDataGetter* /*getter*/) {
    // The records of this table refer to no other record of it, so there is nothing to resolve.
    if (mVersion != version) mVersion = version;
    return this;
}

std::string LevelInfo::ToString() const { return DumpRecord<LevelInfo>("LevelInfo", *this, Columns()); }

std::span<const DataColumn<LevelInfo>> LevelInfo::Columns() {
    static const DataColumn<LevelInfo> columns[] = {
        {"id", &LevelInfo::_Id},
        {"mapPath", &LevelInfo::_MapPath},
        {"levelTime", &LevelInfo::_LevelTime},
        {"bossId", &LevelInfo::_BossId},
    };
    return columns;
}

}  // namespace ostra
