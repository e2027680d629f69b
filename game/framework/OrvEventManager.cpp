#include "game/framework/OrvEventManager.h"

#include "engine/core/Log.h"

#include <exception>

namespace ostra {

OrvEventManager* OrvEventManager::Instance() {
    static OrvEventManager* instance = new OrvEventManager();  // lives for the process, by design
    return instance;
}

OrvEventManager::HandleList& OrvEventManager::Writable(std::shared_ptr<HandleList>& list) {
    // A running send holds a second reference to the list it is walking; give the map its own
    // copy so that the send keeps seeing the list as it stood when it began.
    if (list.use_count() > 1) list = std::make_shared<HandleList>(*list);
    return *list;
}

void OrvEventManager::RegisterEventMessage(std::string_view eventName, const OrvEventHandle& handle) {
    auto it = eventCallback.find(eventName);
    if (it == eventCallback.end()) {
        eventCallback.emplace(std::string(eventName), std::make_shared<HandleList>(HandleList{handle}));
        return;
    }
    Writable(it->second).push_back(handle);
}

void OrvEventManager::UnRegisterEventMessage(std::string_view eventName, const OrvEventHandle& handle) {
    auto it = eventCallback.find(eventName);
    if (it == eventCallback.end()) return;
    if (it->second->empty()) {
        eventCallback.erase(it);
        return;
    }
    const HandleList& current = *it->second;
    for (size_t i = current.size(); i-- > 0;) {
        if (current[i] == handle) {
            HandleList& list = Writable(it->second);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;  // an emptied list stays until the next unregister or send on the name
        }
    }
}

void OrvEventManager::SendEventMessage(std::string_view eventName, BaseEventParams* obj) {
    auto it = eventCallback.find(eventName);
    if (it == eventCallback.end()) return;
    if (it->second->empty()) {
        eventCallback.erase(it);
        return;
    }
    // Holding the list keeps it whole even if a listener unregisters everything meanwhile.
    std::shared_ptr<const HandleList> snapshot = it->second;
    try {
        for (const OrvEventHandle& handle : *snapshot) handle(obj);
    } catch (const std::exception& e) {
        engine::Log::Error("OrvEventManager: a listener of \"" + std::string(eventName) +
                           "\" failed: " + e.what());
    } catch (...) {
        engine::Log::Error("OrvEventManager: a listener of \"" + std::string(eventName) + "\" failed");
    }
}

void OrvEventManager::UnRegisterAllEventMessage() { eventCallback.clear(); }

}  // namespace ostra
