#pragma once
// PhasingModel: the run of the phasing window (RunModel): start() cancels any run and phases the child
// against the tested parent in the background, then splits every match by side; progress is a fraction
// from 0 to 1. Main thread only.

#include "engine/multicomparison/Phasing.h"
#include "state/multicomparison/RunModel.h"

namespace sorvid {

class PhasingModel : public RunModel<PhasingResult, double> {
public:
    using Engine = std::function<PhasingResult(const MultiParticipant& child, const MultiParticipant& parent,
                                               const std::vector<MultiParticipant>& matches,
                                               const Phasing::ProgressCallback& progress)>;
    /// Phasing::run with the installed chains and GRCh37 genetic map.
    static Engine installedEngine();

    explicit PhasingModel(Engine engine = installedEngine(), QObject* parent = nullptr);

    /// Cancels any run, clears result and error, and starts a run at 0.
    void start(MultiParticipant child, MultiParticipant parent, std::vector<MultiParticipant> matches);

private:
    Engine m_engine;
};

} // namespace sorvid
