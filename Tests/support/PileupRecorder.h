#pragma once
// A window launcher for view tests that records the pile-up requests and opens nothing; it is installed for
// as long as it lives. The shell's own launchers are not part of these tests.

#include "engine/foundation/BAMPileup.h"
#include "support/QuietWindows.h"

#include <vector>

namespace sorvid::test {

class PileupRecorder : public QuietWindows {
public:
    PileupRecorder() { install(this); }
    ~PileupRecorder() override { install(nullptr); }
    void pileup(const PileupRequest& request) override { requests.push_back(request); }

    std::vector<PileupRequest> requests;
};

} // namespace sorvid::test
