#pragma once
// The analytics record kept on the device: the player's country code, empty until fetched.

#include "game/persist/Storage.h"

#include <string>

namespace ostra {

class TAData : public Storage {
public:
    std::string CountryCode;

    /// The persisted members once, in file order, for writing and reading alike. A code never
    /// fetched (empty) is written as an absent string (null).
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("CountryCode", self.CountryCode);
    }

    std::string GetName() const override { return "TAData"; }
    void WriteMembers(nlohmann::ordered_json& o) const override;
    void ReadMembers(const nlohmann::ordered_json& o) override;
};

}  // namespace ostra
