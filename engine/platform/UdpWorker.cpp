/*
 * Runs queued exchanges in order on one thread. Start and Cancel change the queue under mutex_,
 * and Loop takes a job, runs it unlocked and asks FinishRunning whether to report it. An idle
 * thread is woken by the condition variable, a thread waiting on the network by a byte in the
 * pipe.
 */
#include "engine/platform/UdpWorker.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace engine {

UdpWorker::UdpWorker(Finished onFinished) : onFinished_(std::move(onFinished)) {
    int fds[2];
    if (::pipe(fds) == 0) {
        // Non-blocking matters at both ends: the drain in Loop must stop at an empty pipe, and
        // Wake must not hang on a full one.
        for (int fd : fds) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
    // Started last, because Loop reads the pipe's descriptors without a lock.
    thread_ = std::thread([this] { Loop(); });
}

UdpWorker::~UdpWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    Wake();
    // The pipe is closed only after the join, as the thread may still be polling it.
    if (thread_.joinable()) thread_.join();
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void UdpWorker::Start(int id, UdpExchange exchange) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(id, std::move(exchange));
    }
    wake_.notify_all();
}

void UdpWorker::Cancel(int id) {
    bool running = false;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(jobs_, [id](const auto& job) { return job.first == id; });
        running = running_ == id;
        if (running) cancelled_.push_back(id);
    }
    if (running) Wake();
}

void UdpWorker::Wake() {
    if (wakeWrite_ < 0) return;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &byte, 1);  // a full pipe is awake already
}

bool UdpWorker::FinishRunning(int id) {
    std::lock_guard lock(mutex_);
    running_ = 0;
    auto it = std::find(cancelled_.begin(), cancelled_.end(), id);
    if (it == cancelled_.end()) return stop_;
    cancelled_.erase(it);
    return true;
}

void UdpWorker::Loop() {
    for (;;) {
        std::pair<int, UdpExchange> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock as the removal, so Cancel finds the job either queued or
            // running.
            running_ = job.first;
        }
        // A wake-up meant for an earlier exchange must not end this one.
        char drain[16];
        while (wakeRead_ >= 0 && ::read(wakeRead_, drain, sizeof drain) > 0) {}
        bool stopping = false;
        {
            // Looked up after the drain, which may have swallowed this job's own wake-up; Cancel
            // and the destructor record their request before writing the byte.
            std::lock_guard lock(mutex_);
            stopping = stop_ || std::count(cancelled_.begin(), cancelled_.end(), job.first) > 0;
        }
        UdpAnswer answer;
        if (!stopping) {
            const UdpExchange& x = job.second;
            answer = Udp::Exchange(x.host, x.port, x.request, x.timeoutMs, x.maxAnswer, wakeRead_);
        }
        if (!FinishRunning(job.first) && !stopping && onFinished_) onFinished_(job.first, std::move(answer));
    }
}

}  // namespace engine
