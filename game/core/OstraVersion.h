#pragma once
// The game's name and version as shown to players and written into analytics.
namespace ostra {
const char* GameName();
const char* GameVersion();
}  // namespace ostra
