#pragma once
// A timed status effect carried by an entity: it waits `delay`, then executes every `interval`
// for `duration` seconds (once when the duration is 0 or less) and removes itself. The effect
// classes are made by kind through BuffDefines.

#include "game/data/BuffType.h"

#include <functional>
#include <map>
#include <memory>

namespace ostra {

class OstraEntity;

class BuffObject {
public:
    explicit BuffObject(BuffType buffType) : type(buffType) {}
    virtual ~BuffObject() = default;
    BuffObject(const BuffObject&) = delete;
    BuffObject& operator=(const BuffObject&) = delete;

    BuffType type = BuffType::None;
    OstraEntity* entity = nullptr;
    float delay = 0;
    float duration = 0;
    float interval = 0;
    float value = 0;
    float totalTime = 0;

    /// Takes the kind and strength; the delay starts over.
    virtual void Init(BuffType buffType, float value);
    /// One execution: shows the kind's visual.
    virtual void Excute();
    /// One frame of `deltaTime` scaled seconds; may remove the effect from its entity (after
    /// which this object may be gone, so the caller touches it no more).
    virtual void Update(float deltaTime);
    /// The effect ends: hides the kind's visual.
    virtual void Stop();
    /// Starts the effect over, delay included.
    virtual void Reset();
    void SetEntity(OstraEntity* owner) { entity = owner; }

private:
    float time = 0;
    bool canExcute = false;
};

/// The effect class of each kind.
class BuffDefines {
public:
    using Factory = std::function<std::unique_ptr<BuffObject>(BuffType)>;
    /// Frozen -> MFrozenObject.
    static const std::map<BuffType, Factory>& BuffTypeObjects();
};

}  // namespace ostra
