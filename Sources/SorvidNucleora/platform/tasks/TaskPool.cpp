#include "platform/tasks/TaskPool.h"

#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Handoff.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>

namespace sorvid {

namespace {

QThreadPool& pool()
{
    // One fewer thread than cores keeps the main thread responsive while the pool is busy.
    static QThreadPool* instance = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 1));
        p->setExpiryTimeout(30000);
        return p;
    }();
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
                    failure = error;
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
    const std::size_t threads = width > 0 ? width : std::size_t(pool().maxThreadCount()) + 1;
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
    if (run->failure)
        std::rethrow_exception(run->failure);
    if (reportFailure)
        std::rethrow_exception(reportFailure);
}

namespace {

/// One job of the pool. Its members are read only after the hand-over mark, in run().
class PoolJob : public QRunnable {
public:
    PoolJob(std::function<void()> job, std::stop_token token)
        : m_job(std::move(job))
        , m_token(std::move(token))
    {
    }

    void run() override
    {
        handoffReceive(&pool());
        JobScope scope(m_token);
        // Work wraps its own failures; a stray exception must not end the process.
        try {
            m_job();
        } catch (...) {
        }
    }

private:
    std::function<void()> m_job;
    std::stop_token m_token;
};

} // namespace

void runInBackground(std::function<void()> job, std::stop_token token, TaskPriority priority)
{
    const int qtPriority = priority == TaskPriority::userInitiated ? 1 : 0;
    auto* runnable = new PoolJob(std::move(job), std::move(token));
    QThreadPool& queue = pool();
    handoffSend(&queue);
    queue.start(runnable, qtPriority);
}

void waitForBackgroundJobs()
{
    pool().waitForDone();
}

} // namespace sorvid
