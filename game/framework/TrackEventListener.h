#pragma once
// A listener of the tracking dispatcher: a target object and one of its methods taking the event.
// Equal when target and method are equal, so a listener is never held twice and removal finds it.

#include "game/framework/MethodHandle.h"

namespace ostra {

class TrackEvent;

class TrackEventListener : public MethodHandle<TrackEvent&> {
public:
    using MethodHandle<TrackEvent&>::MethodHandle;
};

}  // namespace ostra
