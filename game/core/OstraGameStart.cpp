#include "game/core/OstraGameStart.h"

#include "game/core/GameManager.h"
#include "game/core/OstraDebug.h"

namespace ostra {

void OstraGameStart::Start() {
    if (GameManager* game = GameManager::Instance())
        game->StartGame();
    else
        OstraDebug::Error("OstraGameStart: the scene has no GameManager");
}

}  // namespace ostra
