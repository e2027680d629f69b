/*
 * Keeps a persisted count per app and turns it into JSON and back. An increment saves the whole
 * record at once, while a lookup changes nothing. Reading checks the counts before any of them
 * replace those in memory.
 */
#include "game/services/CrossPromotionData.h"

#include "engine/core/Log.h"
#include "game/persist/RecordJson.h"
#include "game/persist/StorageHelp.h"
#include "game/services/CrossPromotionInfo.h"

#include <limits>
#include <stdexcept>

namespace ostra {

int32_t CrossPromotionData::GetClearUIAppDisplayNum(const std::string& app) const {
    auto it = clearUICurrentAppDisplayNumDic.find(app);
    return it == clearUICurrentAppDisplayNumDic.end() ? 0 : it->second;
}

void CrossPromotionData::addClearUIAppDisplayNum(const std::string& app) {
    int32_t& n = clearUICurrentAppDisplayNumDic[app];
    // Stopping at the maximum avoids signed overflow, which would be undefined behaviour; a full
    // counter is still saved and logged.
    if (n < std::numeric_limits<int32_t>::max()) ++n;
    StorageHelp::Save(*this);
    engine::Log::Info("<color=green>CrossPromotionData-->addClearUIAppDisplayNum</color> " + app + " " +
                      std::to_string(n));
}

void CrossPromotionData::WriteMembers(nlohmann::ordered_json& o) const {
    o["Version"] = Version;
    auto dic = nlohmann::ordered_json::object();
    for (const auto& [app, n] : clearUICurrentAppDisplayNumDic) dic[app] = n;
    o["clearUICurrentAppDisplayNumDic"] = std::move(dic);
}

void CrossPromotionData::ReadMembers(const nlohmann::ordered_json& o) {
    RecordJson::Read(o, "Version", Version);
    auto it = o.find("clearUICurrentAppDisplayNumDic");
    // A record without this member is accepted and leaves the current counts as they are.
    if (it == o.end() || it->is_null()) return;
    if (!it->is_object()) throw std::runtime_error("clearUICurrentAppDisplayNumDic is not an object");
    // Entries gather in a local map, so a bad one throws before the member's counts are touched.
    std::map<std::string, int32_t> read;
    for (auto e = it->begin(); e != it->end(); ++e) {
        if (!CrossPromotionInfo::IsAppId(e.key()))
            throw std::runtime_error("clearUICurrentAppDisplayNumDic: bad app");
        const auto& v = e.value();
        // The sign is tested first because a negative value read as uint64_t would become huge;
        // 2147483647 passes, while 2147483648 and -1 are refused.
        if (!v.is_number_integer() || (!v.is_number_unsigned() && v.get<int64_t>() < 0) ||
            v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            throw std::runtime_error("clearUICurrentAppDisplayNumDic: bad count");
        read[e.key()] = static_cast<int32_t>(v.get<int64_t>());
    }
    clearUICurrentAppDisplayNumDic = std::move(read);
}

}  // namespace ostra
