#pragma once
// Static access to the current engine's trigger world: the layer collision matrix and the
// overlap queries. Each call goes to Engine::Current()'s PhysicsWorld; with no engine running
// it logs and answers nothing.

#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Collider2D;

class Physics2D {
public:
    /// Every layer, for the queries' layer masks.
    static constexpr int AllLayers = -1;

    /// Makes layers a and b skip (or test again) each other.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when layers a and b are not tested against each other.
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Colliders on the layers of `layerMask` whose shapes overlap the circle.
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = AllLayers);
    /// As OverlapCircleAll, into `results` (cleared first, storage kept); returns the count.
    static int OverlapCircleNonAlloc(Vector2 point, float radius, std::vector<Collider2D*>& results,
                                     int layerMask = AllLayers);
    /// Inside an OnTriggerEnter2D or OnTriggerStay2D report: a word that belongs to this contact
    /// and to the side being told, 0 when the contact begins and kept, as the listener leaves it,
    /// until the contact ends (an end and a new contact start again at 0). It lets a listener
    /// told of a lasting contact every step remember what it decided without a look-up of its
    /// own. The listeners of one side share it. Null outside those reports (in Exit too).
    static uint32_t* ContactMemo();
    /// Brings every collider's slot up to its transform now.
    static void SyncTransforms();
    /// Whether queries first bring colliders up to their transforms (true by default).
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
};

}  // namespace engine
