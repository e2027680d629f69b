#pragma once
// A battle object that carries status effects (the base of every monster): at most one effect
// per kind, updated once per frame by its owner, and one visual per kind ever applied, made on
// first use under the child "BuffRoot" and then only shown and hidden.

#include "game/data/BuffType.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace ostra {

class BuffObject;

class OstraEntity : public engine::Component {
    OSTRA_COMPONENT(OstraEntity, engine::Component)
public:
    OstraEntity();
    ~OstraEntity() override;

    std::map<BuffType, std::unique_ptr<BuffObject>> buffObjects;
    engine::Ref<engine::GameObject> buffRoot;
    std::map<BuffType, engine::Ref<engine::GameObject>> buffShows;

    /// Finds the direct child "BuffRoot" (null when there is none).
    void AwakeEntity();
    /// Applies an effect of `type`, or starts the one present over. A kind without an effect
    /// class logs and answers null.
    BuffObject* AddBuff(BuffType type, float value);
    /// Shows or hides the visual of `type`, if there is one.
    void ShowBuff(BuffType type, bool show);
    /// Makes ahead of time what the first effect of `type` would make (the effect and its
    /// hidden visual), so that it allocates nothing in the battle.
    void PrepareBuff(BuffType type);
    /// Stops and removes the effect of `buffObject`'s kind, if present. Safe from inside that
    /// effect's own Update: the object is freed after the entity's update.
    void RemoveBuff(BuffObject* buffObject);
    /// Runs every effect for this frame's scaled time.
    void UpdateEntity();
    /// Removes every effect without a trace (a pooled entity set up again starts clean).
    void ClearBuffs();

private:
    using BuffNode = std::map<BuffType, std::unique_ptr<BuffObject>>::node_type;
    // Ended effects keep their map node and object for the next effect of their kind, so a
    // monster frozen again allocates nothing. Nodes taken out during the update wait in retired_.
    std::map<BuffType, std::unique_ptr<BuffObject>> spare_;
    std::vector<BuffNode> retired_;
    bool updating_ = false;
    void Retire(BuffNode node);
    /// Makes the visual of `type` under the effect root, once; false when its template is missing.
    void MakeBuffShow(BuffType type, bool active);
};

}  // namespace ostra
