#include "game/framework/TAData.h"

#include "game/persist/RecordJson.h"

namespace ostra {

void TAData::WriteMembers(nlohmann::ordered_json& o) const { RecordJson::WriteFields(*this, o); }

void TAData::ReadMembers(const nlohmann::ordered_json& o) { RecordJson::ReadFields(*this, o); }

}  // namespace ostra
