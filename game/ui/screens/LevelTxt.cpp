/*
 * Polls the hero's level from the data manager each frame and rewrites the text found in Awake
 * only when the number differs.
 */
#include "game/ui/screens/LevelTxt.h"

#include "game/persist/DataMng.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace ostra {

void LevelTxt::Awake() { text = gameObject()->GetComponent<engine::Text>(); }

void LevelTxt::Update() {
    const int level = DataMng::Instance()->RoleData.level;
    if (!text || level == shown_) return;
    shown_ = level;
    text->text = "LV." + std::to_string(level);
}

}  // namespace ostra
