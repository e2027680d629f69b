#pragma once
// UDP request/answer exchanges (the network time query) as a per-engine service on the main
// thread. The exchanges run on the platform layer's worker (engine/platform/UdpWorker), one
// after another; each answer is delivered in the Coroutines phase of a later frame, never
// inside Exchange. Destroying the engine ends what is in flight and drops its callbacks unrun.

#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/net/MainThreadCallbacks.h"
#include "engine/platform/UdpWorker.h"

#include <functional>

namespace engine {

class UdpService final : public EngineService {
public:
    explicit UdpService(Engine& engine);

    /// The current engine's service.
    static UdpService& Current() { return Engine::Current().Service<UdpService>(); }

    /// Starts an exchange; `onDone` runs on the main thread in a later frame with the answer (a
    /// failure is an answer too, with `ok` false). Returns an id for Cancel (> 0).
    int Exchange(UdpExchange exchange, std::function<void(const UdpAnswer&)> onDone);
    /// The same as a task.
    Task<UdpAnswer> ExchangeAsync(UdpExchange exchange);
    /// Drops an exchange; its callback will not run. Unknown or finished ids are ignored.
    void Cancel(int id);
    /// Exchanges started whose callbacks have not run yet.
    int pendingCount() const { return callbacks_.size(); }

private:
    MainThreadCallbacks<UdpAnswer> callbacks_{"Udp"};
    // Last, so that its thread is joined before the callbacks it posts to go.
    UdpWorker worker_;
};

}  // namespace engine
