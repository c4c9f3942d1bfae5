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
    : RunModel(parent)
    , m_engine(std::move(engine))
{
}

void PhasingModel::start(MultiParticipant child, MultiParticipant parent, std::vector<MultiParticipant> matches)
{
    run(0.0, [engine = m_engine, child = std::move(child), parent = std::move(parent),
              matches = std::move(matches)](const Report& report) { return engine(child, parent, matches, report); });
}

} // namespace sorvid
