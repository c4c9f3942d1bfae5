#pragma once
// MultiComparisonModel: the run of the multi-person comparison window. start() cancels any run and
// starts the engine in the background; progress, the result and the error reach the window only from the
// latest run (LatestTask), so a replaced or cancelled run never shows. A cancelled run ends silently. Main
// thread only; changed() fires after every change.

#include "engine/multicomparison/MultiComparisonEngine.h"
#include "platform/tasks/LatestTask.h"

#include <QObject>

#include <functional>
#include <optional>

namespace sorvid {

class MultiComparisonModel : public QObject {
    Q_OBJECT
public:
    /// The work of a run, on a background thread: the installed engine, or a stand-in in tests.
    using Engine = std::function<MultiComparisonResult(const std::vector<MultiParticipant>& participants,
                                                       const MultiComparisonEngine::ProgressCallback& progress)>;
    /// MultiComparisonEngine::compare with the installed chains and GRCh37 genetic map.
    static Engine installedEngine();

    explicit MultiComparisonModel(Engine engine = installedEngine(), QObject* parent = nullptr);

    const std::optional<MultiComparisonResult>& result() const { return m_result; }
    /// Present while a run is under way.
    const std::optional<MultiProgress>& progress() const { return m_progress; }
    /// The text of the last failed run, ready to show.
    const std::optional<QString>& error() const { return m_error; }

    /// Cancels any run, clears result and error, and starts a run at "multi.loading" 0.
    void start(std::vector<MultiParticipant> participants);
    /// Forgets and cancels the current run; result and error stay.
    void cancel();
    /// Clears result and error (the selection they belong to has changed).
    void clearOutcome();

Q_SIGNALS:
    void changed();

private:
    Engine m_engine;
    LatestTask<MultiComparisonResult> m_task;
    std::optional<MultiComparisonResult> m_result;
    std::optional<MultiProgress> m_progress;
    std::optional<QString> m_error;
};

} // namespace sorvid
