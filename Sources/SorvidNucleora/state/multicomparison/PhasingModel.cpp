#include "state/multicomparison/PhasingModel.h"

#include "engine/coordinates/GeneticMapStore.h"

namespace sorvid {

PhasingModel::Engine PhasingModel::installedEngine()
{
    return [](const MultiParticipant& child, const MultiParticipant& parent,
              const std::vector<MultiParticipant>& matches, const Phasing::ProgressCallback& progress) {
        return Phasing::run(child, parent, matches, ComparisonEngine::installedChains(),
                            GeneticMapStore::shared().map(), progress);
    };
}

PhasingModel::PhasingModel(Engine engine, QObject* parent)
    : QObject(parent)
    , m_engine(std::move(engine))
{
}

void PhasingModel::start(MultiParticipant child, MultiParticipant parent, std::vector<MultiParticipant> matches)
{
    m_task.cancel();
    m_result.reset();
    m_error.reset();
    m_progress = 0.0;
    ++m_runNumber;
    m_task.start(
        [engine = m_engine, child = std::move(child), parent = std::move(parent), matches = std::move(matches)](
            const Progress& progress) { return engine(child, parent, matches, [progress](double f) { progress(f); }); },
        [this](const Outcome<PhasingResult>& outcome) {
            m_progress.reset();
            if (outcome.ok())
                m_result = outcome.value();
            else if (!outcome.cancelled())
                m_error = outcome.failure().message;
            Q_EMIT changed();
        },
        [this](double f) {
            if (!m_progress)
                return;
            m_progress = f;
            Q_EMIT changed();
        });
    Q_EMIT changed();
}

void PhasingModel::cancel()
{
    m_task.cancel();
    if (!m_progress)
        return;
    m_progress.reset();
    Q_EMIT changed();
}

} // namespace sorvid
