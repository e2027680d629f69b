#pragma once
// HTTP(S) requests for game services, as a per-engine service on the main thread. Transfers
// run on the platform layer's worker (engine/platform/HttpWorker); each result is delivered in
// the Coroutines phase of a later frame, never inside Send.
//
// Destroying the engine aborts what is still in flight and drops its callbacks unrun. Tests can
// replace the network with a fake transport.

#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/net/MainThreadCallbacks.h"
#include "engine/platform/HttpWorker.h"

#include <functional>

namespace engine {

class Http final : public EngineService {
public:
    explicit Http(Engine& engine);

    /// The current engine's client.
    static Http& Current() { return Engine::Current().Service<Http>(); }

    /// Starts a request; `onDone` runs on the main thread in a later frame with the result.
    /// Returns an id for Cancel (> 0). A request that cannot even start (bad address) is still
    /// answered through `onDone`, as a network error.
    int Send(HttpRequest request, std::function<void(const HttpResponse&)> onDone);
    /// The same as a task: awaiting it yields the response (a failure is a response too, never
    /// an exception).
    Task<HttpResponse> SendAsync(HttpRequest request);
    /// Aborts a request; its callback will not run. Unknown or finished ids are ignored.
    void Cancel(int id);
    /// Requests sent whose callbacks have not run yet.
    int pendingCount() const { return callbacks_.size(); }

    /// Routes every later request to `transport` instead of the network (null restores it).
    void SetTransport(HttpTransport transport);

private:
    HttpTransport transport_;
    MainThreadCallbacks<HttpResponse> callbacks_{"Http"};
    // Last, so that its thread is joined before the callbacks it posts to go.
    HttpWorker worker_;
};

}  // namespace engine
