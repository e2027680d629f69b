#pragma once
// The build's version numbers and its debug switch.

#include <cstdint>

namespace ostra {

class AppConfig {
public:
    static constexpr int32_t Version = 1;
    static constexpr const char* BundleVersion = "1.1";

    /// Whether debug aids (the battle screen's debug inputs) are offered. On until switched off.
    static bool IsDebug() { return isDebug_; }
    static void SetIsDebug(bool on) { isDebug_ = on; }

private:
    static inline bool isDebug_ = true;
};

}  // namespace ostra
