#include "state/multicomparison/MultiComparisonModel.h"

#include "engine/coordinates/GeneticMapStore.h"

#include <mutex>

namespace sorvid {

namespace {

/// The latest progress a run reported; the fraction travels through LatestTask, the rest is read here.
struct ProgressSlot {
    std::mutex mutex;
    MultiProgress latest;
};

} // namespace

MultiComparisonModel::Engine MultiComparisonModel::installedEngine()
{
    return
        [](const std::vector<MultiParticipant>& participants, const MultiComparisonEngine::ProgressCallback& progress) {
            return MultiComparisonEngine::compare(participants, ComparisonEngine::installedChains(),
                                                  GeneticMapStore::shared().map(), progress);
        };
}

MultiComparisonModel::MultiComparisonModel(Engine engine, QObject* parent)
    : QObject(parent)
    , m_engine(std::move(engine))
{
}

void MultiComparisonModel::start(std::vector<MultiParticipant> participants)
{
    m_task.cancel();
    m_result.reset();
    m_error.reset();
    m_progress = MultiProgress{0, "multi.loading", {}};
    auto slot = std::make_shared<ProgressSlot>();
    m_task.start(
        [engine = m_engine, participants = std::move(participants), slot](const Progress& progress) {
            return engine(participants, [slot, progress](const MultiProgress& p) {
                {
                    const std::lock_guard lock(slot->mutex);
                    slot->latest = p;
                }
                progress(p.fraction);
            });
        },
        [this](const Outcome<MultiComparisonResult>& outcome) {
            m_progress.reset();
            if (outcome.ok())
                m_result = outcome.value();
            else if (!outcome.cancelled())
                m_error = outcome.failure().message;
            Q_EMIT changed();
        },
        [this, slot](double) {
            if (!m_progress)
                return;
            const std::lock_guard lock(slot->mutex);
            m_progress = slot->latest;
            Q_EMIT changed();
        });
    Q_EMIT changed();
}

void MultiComparisonModel::cancel()
{
    m_task.cancel();
    if (!m_progress)
        return;
    m_progress.reset();
    Q_EMIT changed();
}

void MultiComparisonModel::clearOutcome()
{
    if (!m_result && !m_error)
        return;
    m_result.reset();
    m_error.reset();
    Q_EMIT changed();
}

} // namespace sorvid
