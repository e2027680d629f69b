/*
 * Runs UDP exchanges on a worker and finds the callback for each answer by the id it was stored
 * under.
 */
#include "engine/net/UdpService.h"

#include "engine/async/TaskCompletionSource.h"

#include <utility>

namespace engine {

UdpService::UdpService(Engine&)
    : worker_([this](int id, UdpAnswer answer) { callbacks_.Post(id, std::move(answer)); }) {}

int UdpService::Exchange(UdpExchange exchange, std::function<void(const UdpAnswer&)> onDone) {
    int id = callbacks_.Add(std::move(onDone));
    worker_.Start(id, std::move(exchange));
    return id;
}

Task<UdpAnswer> UdpService::ExchangeAsync(UdpExchange exchange) {
    TaskCompletionSource<UdpAnswer> source;
    Exchange(std::move(exchange), [source](const UdpAnswer& a) { source.TrySetResult(a); });
    return source.task();
}

void UdpService::Cancel(int id) {
    // With the callback removed, an answer already posted is dropped on delivery; the worker is
    // told only about ids still waiting.
    if (callbacks_.Remove(id)) worker_.Cancel(id);
}

}  // namespace engine
