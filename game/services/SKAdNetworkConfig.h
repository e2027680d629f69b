#pragma once
// The ad-network identifiers an iOS build declares for the attribution framework (each a 9- or
// 10-character lower-case alphanumeric prefix followed by ".skadnetwork"). Nothing reads them at
// run time: they belong to the iOS build's configuration, and this build targets no iOS store,
// so it declares none.

#include <string>
#include <vector>

namespace ostra {

struct SKAdNetworkConfig {
    static const std::vector<std::string>& SKAdNetworkItems() {
        static const std::vector<std::string> items;
        return items;
    }
};

}  // namespace ostra
