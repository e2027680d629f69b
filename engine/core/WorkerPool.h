#pragma once
// A few helper threads for work that splits into independent parts, such as the trigger world's
// pose sync and pair finding over thousands of colliders. Run(parts, job) calls job(part) once
// for every part, spread over the helpers and the calling thread, and returns when all are
// done. A job may read engine objects but must not change them or call into the engine: what it
// writes must belong to its own part. One Run at a time, from the main thread; a Run from inside
// a job runs its parts on the spot.
//
// The number of helpers comes from the setting "engine.workerThreads" (default kDefaultHelpers;
// 0 makes every Run run on the caller alone), never more than the cores this process may run
// on less the caller's, so none at all on one core.
//
// The caller never waits for a helper to wake: it starts on the parts at once and takes those
// no helper has taken yet, so a helper that is asleep, slow to wake or not given a core costs
// the run nothing; the caller waits only for parts a helper is in the middle of, and sleeps
// when that takes long. Idle helpers sleep (a futex where there is one), woken by each run.

#include "engine/core/Engine.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool final : public EngineService {
public:
    /// Helpers from the settings.
    explicit WorkerPool(Engine& engine);
    /// Exactly `helpers` helper threads (negative counts as 0).
    explicit WorkerPool(int helpers);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Threads that take parts of a Run: the helpers and the caller.
    int concurrency() const { return static_cast<int>(threads_.size()) + 1; }

    /// The cores this process may run on: its CPU affinity where the system has one (a process
    /// pinned by `taskset`, or a phone's little cores), else the machine's; at least 1.
    static int UsableCores();
    /// The helpers used when the settings name none. None: on the trigger step, the only work
    /// shared today, a helper costs more CPU time than the time it saves (bench/README.md).
    static constexpr int kDefaultHelpers = 0;

    /// Calls job(part) for each part in [0, parts) and waits for all. The first exception a
    /// part throws is rethrown here once every part has finished.
    template <class Job>
    void Run(int parts, Job&& job) {
        using J = std::remove_reference_t<Job>;
        RunErased(parts, &job, [](void* ctx, int part) { (*static_cast<J*>(ctx))(part); });
    }

private:
    using Fn = void (*)(void*, int);
    struct Job {
        void* ctx = nullptr;
        Fn fn = nullptr;
        int parts = 0;
    };
    void RunErased(int parts, void* ctx, Fn fn);
    void Start(int helpers);
    void HelperLoop(int lane);
    // Takes the parts of its own lane, then those left in the others, until none are left or
    // the run is over.
    void Work(const Job& job, uint32_t run, int lane);
    void WaitForParts(int parts);

    // The parts of a run are dealt out in contiguous lanes, one per thread (the caller's is 0),
    // so that part k of every run tends to go to the same thread: what that part wrote in the
    // last run is still in that thread's cache. On machines whose cores sit far apart, fetching
    // a line another core wrote costs several times a read from memory. A thread that finishes
    // its lane takes what is left in the others.
    //
    // A lane's word holds the run's number (high half) and the lane's next part (low half), and
    // a part is taken by swapping in the next one only while the number is still that of the
    // run the taker copied: a helper that wakes after its run is over finds another number and
    // takes nothing, so the caller never has to wait for late helpers before it starts a run.
    struct alignas(64) Lane {
        std::atomic<uint64_t> next{0};
    };
    std::unique_ptr<Lane[]> lanes_;

    std::vector<std::thread> threads_;
    std::mutex mutex_;  // the job and run_'s changes; helpers copy both under it
    Job job_;
    bool stop_ = false;
    alignas(64) std::atomic<uint32_t> run_{0};  // the run's number; helpers sleep on it
    alignas(64) std::atomic<int> finished_{0};  // parts of the run done; the caller may sleep on it
    bool running_ = false;                      // a Run is under way (touched by the caller only)
    std::mutex errorMutex_;
    std::exception_ptr error_;
};

}  // namespace engine
