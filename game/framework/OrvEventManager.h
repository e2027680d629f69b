#pragma once
// The process-wide event bus: string-keyed publish and subscribe, delivered synchronously on the
// sender's thread, listeners called in registration order. Main thread only.
//
// A send calls the list as it stood when the send began: lists are shared copy-on-write, so a
// listener that registers or unregisters during a send changes only later sends, and a send in
// steady state allocates nothing.

#include "game/framework/BaseEventParams.h"
#include "game/framework/OrvEventHandle.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ostra {

class OrvEventManager {
public:
    /// The one bus, created empty on first use; it lives until the process ends.
    static OrvEventManager* Instance();

    /// Appends `handle` to the listeners of `eventName`; the same handle may be registered twice
    /// and is then called twice per send.
    void RegisterEventMessage(std::string_view eventName, const OrvEventHandle& handle);
    /// Removes the most recent registration equal to `handle`. A name found with an empty list
    /// is dropped from the map instead.
    void UnRegisterEventMessage(std::string_view eventName, const OrvEventHandle& handle);
    /// Calls every listener of `eventName` with `obj` (which may be null), first registered first.
    /// A name found with an empty list is dropped from the map. A listener that throws ends the
    /// send there: the later ones are not called, the failure is logged and does not reach the
    /// sender.
    void SendEventMessage(std::string_view eventName, BaseEventParams* obj = nullptr);
    /// Removes every name and every listener.
    void UnRegisterAllEventMessage();

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using HandleList = std::vector<OrvEventHandle>;
    /// Event name (exact, case-sensitive) -> its listeners in registration order. A name may be
    /// present with an empty list until the next unregister or send on it.
    std::unordered_map<std::string, std::shared_ptr<HandleList>, NameHash, std::equal_to<>> eventCallback;

    OrvEventManager(const OrvEventManager&) = delete;
    OrvEventManager& operator=(const OrvEventManager&) = delete;

private:
    OrvEventManager() = default;
    // The list, unshared first so that changing it leaves a running send alone.
    static HandleList& Writable(std::shared_ptr<HandleList>& list);
};

}  // namespace ostra
