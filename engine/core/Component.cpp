#include "engine/core/Component.h"

#include "engine/core/Scene.h"

namespace engine {

namespace detail {
Component* StampType(Component* c, const TypeInfo& type) {
    c->typeIndex_ = type.index;
    return c;
}
}  // namespace detail

const TypeInfo& Component::StaticType() { return detail::RegisterComponentType<Component, Component>("Component"); }

void Component::Reflect(FieldTable<Component>& t) { t.Field("enabled", &Component::enabled_); }

const std::string& Component::name() const {
    static const std::string kNone;
    return gameObject_ ? gameObject_->name() : kNone;
}

void Component::SetName(std::string n) {
    if (gameObject_) gameObject_->SetName(std::move(n));
}
const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_) gameObject_->NotifyChanged();
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_ || destroying_) return;
    if (enabled && !enableState_) {
        enableState_ = true;
        OnEnable();
        if (!started_ && gameObject_->scene()) gameObject_->scene()->QueueStart(this);
    } else if (!enabled && enableState_) {
        enableState_ = false;
        OnDisable();
    }
}

}  // namespace engine
