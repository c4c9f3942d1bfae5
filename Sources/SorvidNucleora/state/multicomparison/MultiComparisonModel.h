#pragma once
// MultiComparisonModel: the run of the multi-person comparison window (RunModel): start() cancels any run
// and compares every pair of the participants in the background, reporting the step it is at. Main
// thread only.

#include "engine/multicomparison/MultiComparisonEngine.h"
#include "state/multicomparison/RunModel.h"

namespace sorvid {

class MultiComparisonModel : public RunModel<MultiComparisonResult, MultiProgress> {
public:
    /// The work of a run, on a background thread: the installed engine, or a stand-in in tests.
    using Engine = std::function<MultiComparisonResult(const std::vector<MultiParticipant>& participants,
                                                       const MultiComparisonEngine::ProgressCallback& progress)>;
    /// MultiComparisonEngine::compare with the installed chains and GRCh37 genetic map.
    static Engine installedEngine();

    explicit MultiComparisonModel(Engine engine = installedEngine(), QObject* parent = nullptr);

    /// Cancels any run, clears result and error, and starts a run at "multi.loading" 0.
    void start(std::vector<MultiParticipant> participants);

private:
    Engine m_engine;
};

} // namespace sorvid
