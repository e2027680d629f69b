#pragma once
// A wait for a condition, checked once per frame: it keeps waiting as long as the predicate
// answers false. Await it inside an engine::Task coroutine:
//     co_await WaitUtilPredicate([&] { return finished; });

#include "engine/async/Async.h"

#include <functional>
#include <utility>

namespace ostra {

class WaitUtilPredicate {
public:
    explicit WaitUtilPredicate(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}

    /// True while the predicate answers false (a missing predicate never holds).
    bool keepWaiting() const { return !predicate_ || !predicate_(); }

    /// Checks the predicate at once, then once per frame; resumes at the first true.
    auto operator co_await() && {
        auto holds = [predicate = std::move(predicate_)] { return predicate && predicate(); };
        return engine::Async::WaitUntil(holds);
    }

private:
    std::function<bool()> predicate_;
};

}  // namespace ostra
