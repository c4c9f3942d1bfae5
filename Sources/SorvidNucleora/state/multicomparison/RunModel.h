#pragma once
// RunModel: the run of a window that starts one engine at a time in the background, shared by the
// multi-person comparison and the phasing window. A start cancels the run before it, clears the result
// and the error and shows the first step; progress, the result and the failure text arrive only from the
// latest run (LatestTask), so a replaced or cancelled run never shows. A cancelled run ends silently; any
// other failure becomes the text the window shows.
//
// Step is what the engine reports: a fraction from 0 to 1 (double), or a value whose member fraction is
// that share. The fraction travels through LatestTask, which forwards it in steps of at least 0.01; the
// rest of the step is read from the latest report when it arrives. Main thread only; changed() fires
// after every change.

#include "platform/tasks/LatestTask.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace sorvid {

/// The signal of a RunModel, which cannot carry it itself as a template.
class RunModelSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

template <class Result, class Step>
class RunModel : public RunModelSignals {
public:
    using Report = std::function<void(const Step& step)>;
    /// The work of a run, on a background thread; it reports its steps and fails by throwing.
    using Work = std::function<Result(const Report& report)>;

    const std::optional<Result>& result() const { return m_result; }
    /// Present while a run is under way.
    const std::optional<Step>& progress() const { return m_progress; }
    /// The text of the last failed run, ready to show.
    const std::optional<QString>& error() const { return m_error; }
    /// Raised by every start, so that views drop what belonged to the result before.
    std::uint64_t runNumber() const { return m_runNumber; }

    /// Forgets and cancels the current run; result and error stay.
    void cancel()
    {
        m_task.cancel();
        if (!m_progress)
            return;
        m_progress.reset();
        Q_EMIT changed();
    }

    /// Clears result and error (the choice they belong to has changed).
    void clearOutcome()
    {
        if (!m_result && !m_error)
            return;
        m_result.reset();
        m_error.reset();
        Q_EMIT changed();
    }

protected:
    using RunModelSignals::RunModelSignals;

    void run(Step first, Work work)
    {
        m_task.cancel();
        m_result.reset();
        m_error.reset();
        m_progress = first;
        ++m_runNumber;
        auto latest = std::make_shared<Latest>();
        latest->step = first;
        m_task.start(
            [work = std::move(work), latest](const Progress& progress) {
                return work([latest, progress](const Step& step) {
                    {
                        const std::lock_guard lock(latest->mutex);
                        latest->step = step;
                    }
                    progress(fractionOf(step));
                });
            },
            [this](const Outcome<Result>& outcome) {
                m_progress.reset();
                if (outcome.ok())
                    m_result = outcome.value();
                else if (!outcome.cancelled())
                    m_error = outcome.failure().message;
                Q_EMIT changed();
            },
            [this, latest](double) {
                if (!m_progress)
                    return;
                const std::lock_guard lock(latest->mutex);
                m_progress = latest->step;
                Q_EMIT changed();
            });
        Q_EMIT changed();
    }

private:
    /// The last step the worker reported.
    struct Latest {
        std::mutex mutex;
        Step step{};
    };

    static double fractionOf(const Step& step)
    {
        if constexpr (std::is_arithmetic_v<Step>)
            return double(step);
        else
            return step.fraction;
    }

    LatestTask<Result> m_task;
    std::optional<Result> m_result;
    std::optional<Step> m_progress;
    std::optional<QString> m_error;
    std::uint64_t m_runNumber = 0;
};

} // namespace sorvid
