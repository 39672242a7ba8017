#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vellmoor {

/// One thread beside the frame's that reads and lays out pages, so that no frame waits for a page. A job's work runs
/// there; its answer runs on the frame thread, at the `poll` that the host makes once a frame. Dropping a job's
/// ticket cancels it: its answer never runs, and work that has not begun never does. Work that has begun runs to its
/// next check of `cancelled`, so each piece of it must be bounded on its own.
class PageWork {
public:
    struct Job;

    /// Held by whoever waits for the answer; dropping it cancels the job. The work outlives none.
    class Ticket {
    public:
        explicit Ticket(std::shared_ptr<Job> job) : job(std::move(job)) {}
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

    private:
        std::shared_ptr<Job> job;
    };

    PageWork();
    ~PageWork();
    PageWork(const PageWork&) = delete;
    PageWork& operator=(const PageWork&) = delete;

    /// `work` gets the flag that a dropped ticket raises.
    [[nodiscard]] std::unique_ptr<Ticket> run(std::function<void(const std::atomic<bool>& cancelled)> work,
                                              std::function<void()> answer);

    /// Runs the answers of the jobs that are done, in the order of the jobs. An answer may drop any ticket or run
    /// new jobs.
    void poll();
    /// Jobs whose answer has neither run nor been cancelled.
    [[nodiscard]] std::size_t pending() const;

private:
    void serve();

    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> waiting;
    std::deque<std::shared_ptr<Job>> done;
    std::shared_ptr<Job> current; // on the worker now
    std::size_t unanswered = 0;
    bool ending = false;
    std::thread worker;
};

} // namespace vellmoor
