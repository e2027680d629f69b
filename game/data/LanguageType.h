#pragma once
// The languages the text table carries, one column each.

#include <cstdint>
#include <string>

namespace ostra {

enum class LanguageType : int32_t {
    Chinese = 0,
    English = 1,
};

std::string ToString(LanguageType type);

}  // namespace ostra
