#pragma once
// LatestTask runs one kind of work off the main thread for one owner (a model or a card).
//
// Starting a run cancels the run before it. Progress and the result reach the main thread, and only
// while the run is still the latest one and the LatestTask (and with it its owner) is alive: a late
// result of an earlier run is dropped, so one person's result can never show under another's name.
// Construct and use it on the main thread only.

#include "platform/tasks/Cancellation.h"
#include "platform/tasks/MainThreadPost.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/TaskPool.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

namespace sorvid {

/// Progress handed to the work: fractions from 0 to 1, forwarded to the main thread when they moved
/// by at least 0.01 or reached 1.
class Progress {
public:
    Progress() = default;
    explicit Progress(std::function<void(double)> post)
        : m_post(std::move(post))
    {
    }
    void operator()(double fraction) const;
    ProgressFn function() const
    {
        return [self = *this](double f) { self(f); };
    }

private:
    std::function<void(double)> m_post;
    std::shared_ptr<std::atomic<double>> m_last = std::make_shared<std::atomic<double>>(-1.0);
};

namespace detail {

/// The part of LatestTask that is not a template: the generation counter and the safe way back to the
/// main thread.
class LatestTaskCore {
public:
    LatestTaskCore();
    ~LatestTaskCore();
    LatestTaskCore(const LatestTaskCore&) = delete;
    LatestTaskCore& operator=(const LatestTaskCore&) = delete;

    /// Cancels the current run, if any, and opens a new one; returns its generation and stop token.
    std::pair<std::uint64_t, std::stop_token> begin();
    void cancel();
    bool running() const { return m_running; }
    void finished(std::uint64_t generation);

    struct Shared {
        MainThreadPost channel; // closed with the task
        std::atomic<std::uint64_t> generation{0};
    };
    std::shared_ptr<Shared> shared() const { return m_shared; }

    /// Runs call on the main thread later, if generation is still current and the task still lives.
    /// Safe from any thread, also after the task has been destroyed.
    static void post(const std::shared_ptr<Shared>& shared, std::uint64_t generation, std::function<void()> call);

private:
    std::shared_ptr<Shared> m_shared;
    std::stop_source m_source;
    bool m_running = false;
};

} // namespace detail

template <class T>
class LatestTask {
public:
    using Work = std::function<T(const Progress& progress)>;
    using Done = std::function<void(const Outcome<T>& outcome)>;
    using OnProgress = std::function<void(double fraction)>;

    LatestTask() = default;

    /// Cancels the previous run and starts work in the background. done runs on the main thread with the
    /// outcome of this run unless a later start() or cancel() came first. Work polls jobCancelled() or
    /// currentStopToken(); it fails by throwing.
    void start(Work work, Done done, OnProgress onProgress = {}, TaskPriority priority = TaskPriority::userInitiated)
    {
        auto [generation, token] = m_core.begin();
        auto shared = m_core.shared();
        Progress progress;
        if (onProgress) {
            progress = Progress([shared, generation, onProgress](double f) {
                detail::LatestTaskCore::post(shared, generation, [onProgress, f] { onProgress(f); });
            });
        }
        // Posted calls run only while the core lives (its channel closes with it), so the call
        // below may touch the core; the worker itself reaches it only through the shared state.
        auto* core = &m_core;
        runInBackground(
            [work = std::move(work), done = std::move(done), progress, generation, shared, core]() mutable {
                std::shared_ptr<Outcome<T>> outcome;
                try {
                    if (jobCancelled())
                        throw TaskCancelled();
                    outcome = std::make_shared<Outcome<T>>(work(progress));
                } catch (...) {
                    outcome = std::make_shared<Outcome<T>>(failureFrom(std::current_exception()));
                }
                detail::LatestTaskCore::post(shared, generation, [core, generation, done = std::move(done), outcome] {
                    core->finished(generation);
                    done(*outcome);
                });
            },
            token, priority);
    }

    /// Cancels the current run; its result will not be delivered.
    void cancel() { m_core.cancel(); }

    /// True from start() until the latest run's result was delivered or the run was cancelled.
    bool running() const { return m_core.running(); }

private:
    detail::LatestTaskCore m_core;
};

} // namespace sorvid
