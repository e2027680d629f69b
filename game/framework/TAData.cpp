#include "game/framework/TAData.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace ostra {

void TAData::WriteMembers(nlohmann::ordered_json& o) const {
    // A code never fetched is written as an absent string.
    if (CountryCode.empty())
        o["CountryCode"] = nullptr;
    else
        o["CountryCode"] = CountryCode;
}

void TAData::ReadMembers(const nlohmann::ordered_json& o) {
    auto it = o.find("CountryCode");
    if (it == o.end()) return;
    if (it->is_null()) {
        CountryCode.clear();
    } else if (it->is_string()) {
        CountryCode = it->get<std::string>();
    } else {
        throw std::runtime_error("member \"CountryCode\" is not a string");
    }
}

}  // namespace ostra
