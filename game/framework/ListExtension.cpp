/*
 * Gives the list templates the engine's shared random source by reference.
 */
#include "game/framework/ListExtension.h"

namespace ostra {

engine::RandomSource& ListExtension::Generator() { return engine::Random::Source(); }

}  // namespace ostra
