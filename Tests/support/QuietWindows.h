#pragma once
// Launchers that open nothing, for view tests: a test derives from it and overrides the launchers whose
// calls it records. A launcher added to kit::Windows is added here once.

#include "views/kit/Windows.h"

namespace sorvid::test {

class QuietWindows : public kit::Windows {
public:
    void about() override {}
    void help() override {}
    void settings(DNAFileAnalyzer&) override {}
    void onboarding() override {}
    void pileup(const PileupRequest&) override {}
    void medical(DNAFileAnalyzer&) override {}
    void referenceData() override {}
    void chromosomeMap(DNAFileAnalyzer&) override {}
    void search(DNAFileAnalyzer&) override {}
    void privacy(DNAFileAnalyzer&) override {}
    void multiComparison(DNAFileAnalyzer&) override {}
    void phasing(DNAFileAnalyzer&) override {}
    void updates() override {}
    void persons(DNAFileAnalyzer&) override {}
    void uploadExport(const DNAFileSummary&) override {}
};

} // namespace sorvid::test
