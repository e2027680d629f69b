#pragma once
// Base of every event-bus payload. It carries nothing itself: listeners receive this type and
// check the concrete payload with dynamic_cast, ignoring null or foreign payloads.

namespace ostra {

class BaseEventParams {
public:
    virtual ~BaseEventParams() = default;
};

}  // namespace ostra
