/*
 * Forwards saving to StorageHelp and builds a record's JSON by letting the derived class write its
 * members into an empty object.
 */
#include "game/persist/Storage.h"

#include "game/persist/RecordJson.h"
#include "game/persist/StorageHelp.h"

namespace ostra {

bool Storage::Save() { return StorageHelp::Save(*this); }

bool Storage::IsLoading() const { return LoadingName == GetName(); }

nlohmann::ordered_json Storage::GetJObject() const {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    WriteMembers(o);
    return o;
}

nlohmann::ordered_json Storage::GetServerData() const {
    nlohmann::ordered_json o = GetJObject();
    // Erasing an absent key does nothing, so records without this member pass through unchanged.
    o.erase("Version");
    return o;
}

void Storage::SaveToServer(bool /*isAddExtra*/) {}

}  // namespace ostra
