#include "game/framework/ListExtension.h"

#include <chrono>

namespace ostra {

engine::RandomSource& ListExtension::Generator() {
    static engine::RandomSource rng(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return rng;
}

}  // namespace ostra
