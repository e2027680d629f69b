#pragma once
// Awaitable waits for the framework's asynchronous routines. Everything resumes on the main
// thread, from the frame loop.

#include "engine/async/Task.h"

#include <functional>

namespace ostra {

class AsyncHelp {
public:
    /// Completes after `seconds` of scaled game time: never inside the call (not even for 0)
    /// and not while the time scale is 0.
    static engine::Task<void> Delay(float seconds);
    /// Completes at the first check of `predicate` that answers true: at once, else once per
    /// frame. A predicate that throws fails the task.
    static engine::Task<void> WaitUntil(std::function<bool()> predicate);
};

}  // namespace ostra
