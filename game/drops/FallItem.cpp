#include "game/drops/FallItem.h"

#include "game/data/FallItemTemplate.h"
#include "game/drops/FallExp.h"
#include "game/drops/FallItemManager.h"
#include "game/persist/DataMng.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ostra {

void FallItem::Reflect(engine::FieldTable<FallItem>& t) { t.Field("AnimSpeed", &FallItem::AnimSpeed); }

void FallItem::Initialize(int ItemId) {
    id = ItemId;
    AnimStatus = kResting;
}

void FallItem::Despawn() { AnimStatus = kResting; }

void FallItem::PlayPickUpAnim() {
    FallItemManager* manager = FallItemManager::Instance();
    const engine::Vector3 here = transform()->position();
    const engine::Vector2 p{here.x, here.y};
    const engine::Vector3 hero3 = manager ? manager->HeroPos() : engine::Vector3{};
    const engine::Vector2 h{hero3.x, hero3.y};
    engine::Vector2 target;
    switch (AnimStatus) {
        case kResting:
            AnimStatus = kRecoiling;
            AnimPos = p + (p - h).normalized() * kRecoilDistance;
            target = h;
            break;
        case kRecoiling: target = AnimPos; break;
        case kFlying: {
            // A drop that has come to rest on the hero is in reach whatever the pickup radius
            // (a radius of 0 would otherwise let it ride on the hero for ever).
            const float d = engine::Vector2::Distance(h, p);
            if (d < DataMng::Instance()->RoleData.pickRadius || d <= 0.0f) {
                AnimStatus = kCollected;
                if (manager) manager->ObtainItem(id, gameObject());
                return;
            }
            target = h;
            break;
        }
        default: return;
    }
    const float toTarget = engine::Vector2::Distance(p, target);
    float step = AnimSpeed * engine::Time::deltaTime();
    // Never past the point the drop is heading for: it lands on it instead.
    const bool arrives = step >= toTarget;
    if (arrives) step = toTarget;
    if (step >= engine::Vector2::Distance(p, AnimPos)) AnimStatus = kFlying;
    const engine::Vector2 next = arrives ? target : p + (target - p).normalized() * step;
    transform()->SetPosition({next.x, next.y, here.z});
}

}  // namespace ostra
