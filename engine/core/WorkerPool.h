#pragma once
// A few helper threads for work that splits into independent parts, such as the trigger world's
// pose sync and pair finding over thousands of colliders. Run(parts, job) calls job(part) once
// for every part, spread over the helpers and the calling thread, and returns when all are
// done. A job may read engine objects but must not change them or call into the engine: what it
// writes must belong to its own part. One Run at a time, from the main thread; a Run from inside
// a job runs its parts on the spot.
//
// The number of helpers comes from the setting "engine.workerThreads" (default: one fewer than
// the machine's cores, at most 7; 0 makes every Run run on the caller alone).

#include "engine/core/Engine.h"

#include <atomic>
#include <condition_variable>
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
    // Takes the parts of its own lane, then those left in the others, until none are left.
    void Work(const Job& job, int lane);

    // The parts of a run are dealt out in contiguous lanes, one per thread (the caller's is 0),
    // so that part k of every run tends to go to the same thread: what that part wrote in the
    // last run is still in that thread's cache. On machines whose cores sit far apart, fetching
    // a line another core wrote costs several times a read from memory. A thread that finishes
    // its lane takes what is left in the others.
    struct alignas(64) Lane {
        std::atomic<int> next{0};  // the lane's next part
        int end = 0;
    };
    std::unique_ptr<Lane[]> lanes_;

    std::vector<std::thread> threads_;
    // The job and its run number are set under the mutex; a helper copies them under it and
    // counts itself busy there, and the caller hands out a new job only when no helper is busy,
    // so nobody ever takes a part of a job other than the one it copied.
    std::mutex mutex_;
    std::condition_variable wake_;
    Job job_;
    uint64_t run_ = 0;
    bool stop_ = false;
    std::atomic<uint64_t> runSeen_{0};  // run_, readable without the mutex for the helpers' spin
    std::atomic<int> finished_{0};      // parts done
    std::atomic<int> busy_{0};          // helpers holding a copy of the job
    bool running_ = false;              // a Run is under way (touched by the caller only)
    std::mutex errorMutex_;
    std::exception_ptr error_;
};

}  // namespace engine
