#include "game/framework/TrackEventMng.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace ostra {

TrackEventMng* TrackEventMng::Instance() {
    static TrackEventMng* instance = new TrackEventMng();  // lives for the process, by design
    return instance;
}

void TrackEventMng::AddEventListener(const std::string& type, const TrackEventListener& listener,
                                     Priority priority) {
    std::vector<TrackEventListener>& list = listenerList[type];
    if (std::find(list.begin(), list.end(), listener) != list.end()) return;
    if (priority == Priority::High)
        list.insert(list.begin(), listener);
    else
        list.push_back(listener);
}

void TrackEventMng::RemoveEventListener(const std::string& type, const TrackEventListener& listener) {
    auto it = listenerList.find(type);
    if (it == listenerList.end()) return;
    auto& list = it->second;
    auto found = std::find(list.begin(), list.end(), listener);
    if (found != list.end()) list.erase(found);
}

bool TrackEventMng::DispatchEvent(TrackEvent& e) {
    auto it = listenerList.find(e.Type());
    if (it == listenerList.end()) return false;
    // A copy, so that a listener changing the list cannot disturb this dispatch.
    const std::vector<TrackEventListener> snapshot = it->second;
    try {
        for (const TrackEventListener& listener : snapshot) listener(e);
    } catch (const std::exception& ex) {
        engine::Log::Error("TrackEventMng: a listener of \"" + e.Type() + "\" failed: " + ex.what());
        return false;
    } catch (...) {
        engine::Log::Error("TrackEventMng: a listener of \"" + e.Type() + "\" failed");
        return false;
    }
    return true;
}

void TrackEventMng::RemoveAllEventListener() { listenerList.clear(); }

}  // namespace ostra
