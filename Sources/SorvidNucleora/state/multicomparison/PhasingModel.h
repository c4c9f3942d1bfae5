#pragma once
// PhasingModel: the run of the phasing window. start() cancels any run and starts the phasing engine in
// the background; only the latest run's progress and outcome arrive (LatestTask), so a replaced or
// cancelled run is never applied. A cancelled run ends silently. Main thread only; changed() fires after
// every change.

#include "engine/multicomparison/Phasing.h"
#include "platform/tasks/LatestTask.h"

#include <QObject>

#include <functional>
#include <optional>

namespace sorvid {

class PhasingModel : public QObject {
    Q_OBJECT
public:
    using Engine = std::function<PhasingResult(const MultiParticipant& child, const MultiParticipant& parent,
                                               const std::vector<MultiParticipant>& matches,
                                               const Phasing::ProgressCallback& progress)>;
    /// Phasing::run with the installed chains and GRCh37 genetic map.
    static Engine installedEngine();

    explicit PhasingModel(Engine engine = installedEngine(), QObject* parent = nullptr);

    const std::optional<PhasingResult>& result() const { return m_result; }
    /// Fraction 0 to 1, present while a run is under way.
    const std::optional<double>& progress() const { return m_progress; }
    const std::optional<QString>& error() const { return m_error; }
    /// Raised by every start, so that views drop what belonged to the result before.
    std::uint64_t runNumber() const { return m_runNumber; }

    void start(MultiParticipant child, MultiParticipant parent, std::vector<MultiParticipant> matches);
    /// Cancels the run; result and error stay.
    void cancel();

Q_SIGNALS:
    void changed();

private:
    Engine m_engine;
    LatestTask<PhasingResult> m_task;
    std::optional<PhasingResult> m_result;
    std::optional<double> m_progress;
    std::optional<QString> m_error;
    std::uint64_t m_runNumber = 0;
};

} // namespace sorvid
