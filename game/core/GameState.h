#pragma once
// The session's states. Pausing is not one of them: it is the time scale (GameManager::IsGamePause).

#include <cstdint>
#include <string>

namespace ostra {

enum class GameState : int32_t {
    Waiting = 0,  // front end shown, no battle
    Gaming = 1,   // a stage battle runs
    Endless = 2,  // an endless battle runs
    Pause = 3,    // declared; the session never enters it
};

/// The state's name ("Waiting", "Gaming", ...); the number for a value outside the enumeration.
std::string ToString(GameState state);

}  // namespace ostra
