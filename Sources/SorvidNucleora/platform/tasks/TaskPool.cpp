#include "platform/tasks/TaskPool.h"

#include "platform/tasks/Cancellation.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace sorvid {

namespace {

/// The pool's threads and its queue, one list of jobs per priority. Threads start as jobs arrive, up
/// to the limit, and end after a while without work. Everything here is guarded by mutex.
class Pool {
public:
    Pool()
        // One fewer thread than cores keeps the main thread responsive while the pool is busy.
        : m_limit(std::size_t(std::max(2, QThread::idealThreadCount() - 1)))
    {
    }

    std::size_t limit() const { return m_limit; }

    void start(std::function<void()> job, std::stop_token token, TaskPriority priority)
    {
        const std::lock_guard lock(m_mutex);
        const std::size_t waiting = m_queues[0].size() + m_queues[1].size();
        queueOf(priority).push_back({std::move(job), std::move(token)});
        // Every idle thread looks at the queue before it waits again, so one is enough for each job.
        if (m_idle > waiting) {
            m_work.notify_one();
            return;
        }
        if (m_threads == m_limit)
            return;
        try {
            std::thread(&Pool::serve, this).detach();
            ++m_threads;
        } catch (...) {
            // Without a thread to run it the job would wait for ever.
            if (m_threads == 0) {
                queueOf(priority).pop_back();
                throw;
            }
        }
    }

    void waitForDone()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_running == 0 && m_queues[0].empty() && m_queues[1].empty(); });
    }

private:
    struct Job {
        std::function<void()> work;
        std::stop_token token;
    };

    std::deque<Job>& queueOf(TaskPriority priority)
    {
        return m_queues[priority == TaskPriority::userInitiated ? 0 : 1];
    }

    /// The loop of one pool thread.
    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            auto& queue = !m_queues[0].empty() ? m_queues[0] : m_queues[1];
            if (queue.empty()) {
                ++m_idle;
                const bool woken = m_work.wait_for(lock, idleLifetime,
                                                   [this] { return !m_queues[0].empty() || !m_queues[1].empty(); });
                --m_idle;
                if (woken)
                    continue;
                --m_threads;
                return;
            }
            Job job = std::move(queue.front());
            queue.pop_front();
            ++m_running;
            lock.unlock();
            {
                JobScope scope(std::move(job.token));
                // Work wraps its own failures; a stray exception must not end the process.
                try {
                    job.work();
                } catch (...) {
                }
                // The job's captures go before it counts as done, so a waiter finds them released.
                job.work = nullptr;
            }
            lock.lock();
            if (--m_running == 0 && m_queues[0].empty() && m_queues[1].empty())
                m_done.notify_all();
        }
    }

    static constexpr std::chrono::seconds idleLifetime{30};

    const std::size_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_work; ///< a job was queued
    std::condition_variable m_done; ///< the pool fell idle
    std::deque<Job> m_queues[2]; ///< user-initiated first, then utility
    std::size_t m_threads = 0;
    std::size_t m_idle = 0; ///< threads waiting for work
    std::size_t m_running = 0; ///< jobs taken and not yet ended
};

Pool& pool()
{
    // Never destroyed: a thread may still be leaving a job while the process ends.
    static Pool* instance = new Pool;
    return *instance;
}

/// One forEachInParallel: the items are taken by index; the state outlives the call for helpers that
/// start late, which then find nothing left to take.
struct ParallelRun {
    ParallelRun(std::size_t items, const std::function<void(std::size_t)>& job)
        : count(items)
        , work(&job)
    {
    }

    const std::size_t count;
    /// Called only for an index taken below count, which happens before the call returns.
    const std::function<void(std::size_t)>* work;
    std::atomic<std::size_t> next{0};
    /// The lowest index that failed so far; items above it are skipped, items below it still run, so
    /// the lowest failing index is always found whatever the threads' timing.
    std::atomic<std::size_t> firstFailed{std::numeric_limits<std::size_t>::max()};

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t ended = 0; ///< items run or skipped
    std::size_t succeeded = 0;
    std::exception_ptr failure; ///< of the item firstFailed

    bool failed() const { return firstFailed.load() != std::numeric_limits<std::size_t>::max(); }

    /// Takes the next item and runs it, or skips it after an earlier item failed; false when none was
    /// left.
    bool step()
    {
        const std::size_t index = next.fetch_add(1);
        if (index >= count)
            return false;
        std::exception_ptr error;
        const bool skipped = index > firstFailed.load();
        if (!skipped) {
            try {
                (*work)(index);
            } catch (...) {
                error = std::current_exception();
            }
        }
        {
            const std::lock_guard lock(mutex);
            if (error) {
                if (index < firstFailed.load()) {
                    firstFailed = index;
                    failure = std::move(error);
                }
            } else if (!skipped) {
                ++succeeded;
            }
            ++ended;
        }
        changed.notify_all();
        return true;
    }

    /// Stops the items not yet started, for a failure outside them.
    void stop()
    {
        const std::lock_guard lock(mutex);
        if (!failed())
            firstFailed = 0;
    }
};

} // namespace

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                       const std::function<void(std::size_t)>& ended, std::size_t width)
{
    if (count == 0)
        return;
    const auto run = std::make_shared<ParallelRun>(count, work);
    const std::size_t threads = width > 0 ? width : pool().limit() + 1;
    const std::size_t helpers = std::min(count, threads) - 1;
    for (std::size_t h = 0; h < helpers; ++h)
        runInBackground(
            [run] {
                while (run->step()) {}
            },
            currentStopToken());

    std::size_t reported = 0;
    std::exception_ptr reportFailure;
    // Reports what has ended since the last call, outside the lock. A failing callback stops the run like
    // a failing item, but only once the helpers are done with the caller's work.
    const auto report = [&] {
        std::size_t upTo = 0;
        {
            const std::lock_guard lock(run->mutex);
            upTo = run->failed() ? reported : run->succeeded;
        }
        if (!ended || reportFailure)
            return;
        try {
            while (reported < upTo)
                ended(++reported);
        } catch (...) {
            reportFailure = std::current_exception();
            run->stop();
        }
    };
    while (run->step())
        report();
    {
        std::unique_lock lock(run->mutex);
        for (;;) {
            if (ended && !reportFailure && !run->failed() && run->succeeded > reported) {
                lock.unlock();
                report();
                lock.lock();
                continue;
            }
            if (run->ended == count)
                break;
            run->changed.wait(lock);
        }
    }
    // The failure leaves the run, which a helper may still hold when it lets go of it later: the
    // exception then ends with the caller that catches it.
    std::exception_ptr failure;
    {
        const std::lock_guard lock(run->mutex);
        failure = std::exchange(run->failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
    if (reportFailure)
        std::rethrow_exception(reportFailure);
}

void runInBackground(std::function<void()> job, std::stop_token token, TaskPriority priority)
{
    pool().start(std::move(job), std::move(token), priority);
}

void waitForBackgroundJobs()
{
    pool().waitForDone();
}

} // namespace sorvid
