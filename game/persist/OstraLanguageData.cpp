/*
 * Saves and reads the language record through its one Fields list, so both directions stay
 * matched.
 */
#include "game/persist/OstraLanguageData.h"

#include "game/persist/RecordJson.h"

namespace ostra {

void OstraLanguageData::WriteMembers(nlohmann::ordered_json& o) const { RecordJson::WriteFields(*this, o); }

void OstraLanguageData::ReadMembers(const nlohmann::ordered_json& o) { RecordJson::ReadFields(*this, o); }

}  // namespace ostra
