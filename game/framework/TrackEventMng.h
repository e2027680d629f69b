#pragma once
// The dispatcher of tracking events: listeners per event type, each held once, high-priority
// ones in front. Main thread only.

#include "game/framework/TrackEvent.h"
#include "game/framework/TrackEventListener.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ostra {

class TrackEventMng {
public:
    enum class Priority { Low = 0, High = 1 };

    /// The one dispatcher, created on first use; it lives until the process ends.
    static TrackEventMng* Instance();

    /// Event type -> listeners, called front to back. A type may stay with an empty list.
    std::unordered_map<std::string, std::vector<TrackEventListener>> listenerList;

    /// Adds `listener` for `type` unless an equal one is already there (it is then not moved,
    /// whatever the priority): High goes in front, Low at the back.
    void AddEventListener(const std::string& type, const TrackEventListener& listener,
                          Priority priority = Priority::Low);
    /// Removes the first equal listener of `type`; the list stays even when emptied.
    void RemoveEventListener(const std::string& type, const TrackEventListener& listener);
    /// Calls every listener of the event's type, front to back, with the list as it stood when
    /// the dispatch began. False when the type has no list (nothing called), or when a listener
    /// failed: the dispatch ends there and the failure is logged, not passed on.
    bool DispatchEvent(TrackEvent& e);
    /// Removes every type and listener.
    void RemoveAllEventListener();

    TrackEventMng(const TrackEventMng&) = delete;
    TrackEventMng& operator=(const TrackEventMng&) = delete;

private:
    TrackEventMng() = default;
};

}  // namespace ostra
