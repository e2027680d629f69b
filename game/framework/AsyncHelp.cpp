#include "game/framework/AsyncHelp.h"

#include "engine/async/Async.h"
#include "game/framework/WaitUtilPredicate.h"

namespace ostra {

engine::Task<void> AsyncHelp::Delay(float seconds) { co_await engine::Async::Delay(seconds); }

engine::Task<void> AsyncHelp::WaitUntil(std::function<bool()> predicate) {
    co_await WaitUtilPredicate(std::move(predicate));
}

}  // namespace ostra
