#pragma once
// The display language the player chose, in a file of its own: the settings record keeps exactly
// its three switches, and a missing file means the default language (Chinese).

#include "game/persist/Storage.h"

#include <cstdint>

namespace ostra {

class OstraLanguageData : public Storage {
public:
    /// A LanguageType value: 0 Chinese, 1 English.
    int32_t languageType = 0;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("languageType", self.languageType);
    }

    std::string GetName() const override { return "OstraLanguageData"; }
    void WriteMembers(nlohmann::ordered_json& o) const override;
    void ReadMembers(const nlohmann::ordered_json& o) override;
};

}  // namespace ostra
