/*
 * Returns fixed string literals, which callers must not free or change.
 */
#include "game/core/OstraVersion.h"
namespace ostra {
const char* GameName() { return "Ostra"; }
const char* GameVersion() { return "0.1.0"; }
}  // namespace ostra
