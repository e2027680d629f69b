/*
 * Starts the game through the scene's GameManager, or logs an error and does nothing else without
 * one.
 */
#include "game/core/OstraGameStart.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"

namespace ostra {

void OstraGameStart::Start() {
    if (GameManager* game = GameManager::Instance())
        game->StartGame();
    else
        OstraDebug::Error("OstraGameStart: the scene has no GameManager");
}

}  // namespace ostra
