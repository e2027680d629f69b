/*
 * Creates the process-wide record holder on first use, fills two of its records from their files
 * and parses single records out of a larger JSON object for SetData.
 */
#include "game/persist/DataMng.h"

#include "engine/core/Log.h"
#include "game/persist/RecordJson.h"

#include <memory>

namespace ostra {
namespace {
std::unique_ptr<DataMng>& Holder() {
    static std::unique_ptr<DataMng> instance;
    return instance;
}
}  // namespace

DataMng::DataMng() = default;

DataMng* DataMng::Instance() {
    auto& holder = Holder();
    if (!holder) {
        // Publish before loading so that a record hook reaching for the holder finds it.
        holder.reset(new DataMng());
        holder->LoadAll();
    }
    return holder.get();
}

void DataMng::ResetInstance() { Holder().reset(); }

void DataMng::LoadAll() {
    Load(RoleSlotData);
    Load(OstraPlayerData);
}

bool DataMng::ReadMember(const std::string& name, const nlohmann::ordered_json& o, Storage& fresh) {
    if (!o.is_object()) return false;
    auto it = o.find(name);
    if (it == o.end()) return false;
    std::string error;
    // The record may be nested as an object or as a string holding its JSON text. A string is
    // parsed as it stands, because dump would add quotes and escapes around it.
    bool ok = it->is_string() ? StorageHelp::FromJsonText(it->get<std::string>(), fresh, error)
                              : StorageHelp::FromJsonText(it->dump(), fresh, error);
    if (!ok) engine::Log::Error("DataMng SetData Fail: " + error + ",FileName:" + name);
    return ok;
}

}  // namespace ostra
