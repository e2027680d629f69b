/*
 * Refreshes the bar by reading RoleData each frame, so changed hit points need no event; without
 * an Image on the object it does nothing.
 */
#include "game/monsters/HealthyBar.h"

#include "game/monsters/OstraHelper.h"
#include "game/persist/DataMng.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace ostra {

void HealthyBar::Awake() { image = gameObject()->GetComponent<engine::Image>(); }

void HealthyBar::Update() {
    if (!image) return;
    const ostra::RoleData& role = DataMng::Instance()->RoleData;
    image->fillAmount = OstraHelper::HealthFraction(role.GetCurHp(), role.GetCurMaxHp());
}

}  // namespace ostra
