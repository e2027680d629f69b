/*
 * Gathers the active drops with their squared distances, then sorts just as many as were asked for
 * to the front and copies out their positions. The output is emptied first, so with no manager or
 * a count of zero or less the caller gets an empty list, not last frame's drops.
 */
#include "game/autoplay/FallItemDropSight.h"

#include "game/drops/FallItemManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace ostra {

void FallItemDropSight::NearestDrops(engine::Vector2 hero, int count, std::vector<engine::Vector2>& out) {
    out.clear();
    seen_.clear();
    FallItemManager* manager = FallItemManager::Instance();
    if (!manager || count <= 0) return;
    for (const auto& [id, list] : manager->_fallItems) {
        for (const engine::Ref<engine::GameObject>& ref : list) {
            engine::GameObject* drop = ref.Get();
            if (!drop || !drop->activeInHierarchy()) continue;
            const engine::Vector3 p = drop->transform()->position();
            const engine::Vector2 at{p.x, p.y};
            seen_.emplace_back((at - hero).sqrMagnitude(), at);
        }
    }
    // With 3 drops seen and 8 asked for this gives 3, keeping the sort's middle iterator and the
    // copy loop within the buffer.
    const size_t n = std::min(seen_.size(), static_cast<size_t>(count));
    // Ties are broken by position, so the same drops give the same sight whatever their order.
    auto nearer = [](const auto& a, const auto& b) {
        // Squared distances order drops as true distances would, without a root.
        if (a.first != b.first) return a.first < b.first;
        if (a.second.x != b.second.x) return a.second.x < b.second.x;
        return a.second.y < b.second.y;
    };
    std::partial_sort(seen_.begin(), seen_.begin() + static_cast<std::ptrdiff_t>(n), seen_.end(), nearer);
    for (size_t i = 0; i < n; ++i) out.push_back(seen_[i].second);
}

}  // namespace ostra
