#pragma once
// A list of listeners a widget calls when something happens (a click, a value change). Listeners
// may add or remove listeners while it is being invoked: the change applies from the next call.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.emplace_back(++lastId_, std::move(fn));
        return lastId_;
    }
    /// Removes the listener with that id; false when there is none.
    bool RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    /// Removes every listener.
    void RemoveAllListeners() { listeners_.clear(); }
    /// Calls the listeners in the order they were added.
    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;  // a listener may change the list
        for (auto& [id, fn] : snapshot)
            if (fn) fn(args...);
    }
    /// How many listeners are registered.
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
