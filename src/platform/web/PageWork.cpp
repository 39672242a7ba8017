#include "platform/web/PageWork.h"

namespace vellmoor {

struct PageWork::Job {
    PageWork* owner = nullptr;
    std::function<void(const std::atomic<bool>&)> work;
    std::function<void()> answer;
    // Read by the work between its steps, raised on the frame thread.
    std::atomic<bool> cancelled = false;
    bool counted = true; // still among the unanswered
};

PageWork::Ticket::~Ticket() {
    if (job->cancelled.exchange(true)) return;
    const std::scoped_lock held(job->owner->lock);
    if (job->counted) {
        job->counted = false;
        --job->owner->unanswered;
    }
}

PageWork::PageWork() : worker([this] { serve(); }) {}

PageWork::~PageWork() {
    {
        const std::scoped_lock held(lock);
        ending = true;
        for (const auto& job : waiting) job->cancelled = true;
        // The job under way stops at its next check, which each of its steps reaches soon.
        if (current) current->cancelled = true;
    }
    wake.notify_all();
    worker.join();
}

std::unique_ptr<PageWork::Ticket> PageWork::run(std::function<void(const std::atomic<bool>& cancelled)> work,
                                                std::function<void()> answer) {
    auto job = std::make_shared<Job>();
    job->owner = this;
    job->work = std::move(work);
    job->answer = std::move(answer);
    {
        const std::scoped_lock held(lock);
        waiting.push_back(job);
        ++unanswered;
    }
    wake.notify_one();
    return std::make_unique<Ticket>(std::move(job));
}

void PageWork::serve() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock held(lock);
            wake.wait(held, [this] { return ending || !waiting.empty(); });
            if (ending) return;
            job = std::move(waiting.front());
            waiting.pop_front();
            current = job;
        }
        if (!job->cancelled) job->work(job->cancelled);
        job->work = nullptr; // what it holds goes on this thread, before the answer runs
        const std::scoped_lock held(lock);
        current = nullptr;
        done.push_back(std::move(job));
    }
}

void PageWork::poll() {
    std::deque<std::shared_ptr<Job>> finished;
    {
        const std::scoped_lock held(lock);
        finished.swap(done);
    }
    for (auto& job : finished) {
        // A ticket dropped by an earlier answer of this poll cancels this one too.
        if (job->cancelled) continue;
        {
            const std::scoped_lock held(lock);
            if (!job->counted) continue;
            job->counted = false;
            --unanswered;
        }
        auto answer = std::move(job->answer);
        answer();
    }
}

std::size_t PageWork::pending() const {
    const std::scoped_lock held(lock);
    return unanswered;
}

} // namespace vellmoor
