/*
 * Ties each request to a callback id that travels with the transfer and leads the response back to
 * its callback.
 */
#include "engine/net/Http.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"

#include <utility>

namespace engine {

Http::Http(Engine&)
    : worker_([this](int id, HttpResponse response) { callbacks_.Post(id, std::move(response)); }) {
    if (!worker_.ok()) Log::Error("Http: cannot create the transfer pool; every request will fail");
}

int Http::Send(HttpRequest request, std::function<void(const HttpResponse&)> onDone) {
    int id = callbacks_.Add(std::move(onDone));
    // The id comes from Add, so the callback is already stored when the worker starts.
    worker_.Start(id, std::move(request), transport_);
    return id;
}

Task<HttpResponse> Http::SendAsync(HttpRequest request) {
    TaskCompletionSource<HttpResponse> source;
    // The callback holds its own copy of source, as the local one is gone when the response
    // arrives.
    Send(std::move(request), [source](const HttpResponse& r) { source.TrySetResult(r); });
    return source.task();
}

void Http::Cancel(int id) {
    if (callbacks_.Remove(id)) worker_.Cancel(id);
}

void Http::SetTransport(HttpTransport transport) { transport_ = std::move(transport); }

}  // namespace engine
