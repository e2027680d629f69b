/*
 * Runs a component's enable and disable transitions and logs callbacks that throw. SetEnabled
 * stores the wish in enabled_ and uses enableState_ to pair each OnEnable with one OnDisable;
 * while the object is inactive or the component not yet awoken, only the flag changes and the
 * object is notified. Enabling a component that has not started also queues its Start with the
 * scene.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"

#include <exception>

namespace engine {

namespace detail {
Component* StampType(Component* c, const TypeInfo& type) {
    // IsA and InterfaceCast index their tables with this; it stays 0 until stamped.
    c->typeIndex_ = type.index;
    return c;
}
}  // namespace detail

const TypeInfo& Component::StaticType() {
    return detail::RegisterComponentType<Component, Component>("Component");
}

void Component::Reflect(FieldTable<Component>& t) { t.Field("enabled", &Component::enabled_); }

const std::string& Component::name() const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string kNone;
    return gameObject_ ? gameObject_->name() : kNone;
}

void Component::SetName(std::string n) {
    if (gameObject_) gameObject_->SetName(std::move(n));
}
const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    DeferFreeScope scope;
    enabled_ = enabled;
    if (gameObject_) gameObject_->NotifyChanged();
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_ || destroying_) return;
    if (enabled && !enableState_) {
        // Set before the callback, so that SetEnabled(false) called inside OnEnable finds it true
        // and runs OnDisable.
        enableState_ = true;
        detail::CallGuarded(this, "OnEnable", [this] { OnEnable(); });
        // OnEnable may have destroyed this component or disabled it again.
        if (!started_ && !destroying_ && enableState_ && gameObject_->scene())
            gameObject_->scene()->QueueStart(this);
    } else if (!enabled && enableState_) {
        enableState_ = false;
        detail::CallGuarded(this, "OnDisable", [this] { OnDisable(); });
    }
}

namespace detail {
void LogCallbackFailure(const Component* c, const char* callback) noexcept {
    std::string reason;
    try {
        // Rethrows the exception in flight to learn its type; outside a catch handler this would
        // end the program.
        throw;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "unknown exception";
    }
    // The component may have destroyed its object before throwing; its memory is still there
    // (DeferFreeScope), and the type and name are only read.
    Log::Error(c->GetType().name + "." + callback + " on \"" + c->name() + "\" failed: " + reason);
}
}  // namespace detail

}  // namespace engine
