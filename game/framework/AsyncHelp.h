#pragma once
// Awaitable waits for the framework's asynchronous routines. Everything resumes on the main
// thread, from the frame loop.

#include "engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Animator;
}

namespace ostra {

class AsyncHelp {
public:
    /// Completes after `seconds` of scaled game time: never inside the call (not even for 0)
    /// and not while the time scale is 0.
    static engine::Task<void> Delay(float seconds);
    /// Completes at the first check of `predicate` that answers true: at once, else once per
    /// frame. A predicate that throws fails the task.
    static engine::Task<void> WaitUntil(std::function<bool()> predicate);
    /// Plays `stateName` on layer 0 (from its start with `reset`, else going on if it already
    /// plays) and completes once it has run its length at the animator's speed (no wait at
    /// speed 0), measured as AnimUtil::GetStateLength does.
    static engine::Task<void> PlayAnim(engine::Animator* animator, std::string stateName, bool reset = true);
    /// The network time in seconds since 1970-01-01 UTC (NetworkTime's query), 0 on failure.
    static engine::Task<int64_t> GetTimestamp();
};

}  // namespace ostra
