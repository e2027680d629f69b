/*
 * Forwards each trigger report to the delegate connected for it; a report with no handler
 * connected does nothing.
 */
#include "game/weapons/BulletColliderController.h"

namespace ostra {

void BulletColliderController::OnTriggerEnter2D(engine::Collider2D* other) { onTriggerEnter(other); }
void BulletColliderController::OnTriggerStay2D(engine::Collider2D* other) { onTriggerStay(other); }
void BulletColliderController::OnTriggerExit2D(engine::Collider2D* other) { onTriggerExit(other); }

}  // namespace ostra
