#pragma once
// Launchers that open nothing, for view tests: a test derives from it and overrides the launchers whose
// calls it records. A launcher added to kit::Windows is added here once.

#include "views/kit/AppWindows.h"
#include "views/kit/Windows.h"

#include <QApplication>

namespace sorvid::test {

/// Closes every window that kit::AppWindows holds open and lets the closing finish, so that the next test
/// starts with none.
inline void closeAppWindows()
{
    for (const QString& id : kit::AppWindows::openIds())
        kit::AppWindows::close(id);
    QApplication::processEvents();
}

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
