#include "state/multicomparison/MultiComparisonModel.h"

#include "engine/coordinates/GeneticMapStore.h"

namespace sorvid {

MultiComparisonModel::Engine MultiComparisonModel::installedEngine()
{
    return
        [](const std::vector<MultiParticipant>& participants, const MultiComparisonEngine::ProgressCallback& progress) {
            return MultiComparisonEngine::compare(participants, ComparisonEngine::installedChains(),
                                                  GeneticMapStore::shared().map(), progress);
        };
}

MultiComparisonModel::MultiComparisonModel(Engine engine, QObject* parent)
    : RunModel(parent)
    , m_engine(std::move(engine))
{
}

void MultiComparisonModel::start(std::vector<MultiParticipant> participants)
{
    run(MultiProgress{0, "multi.loading", {}}, [engine = m_engine, participants = std::move(participants)](
                                                   const Report& report) { return engine(participants, report); });
}

} // namespace sorvid
