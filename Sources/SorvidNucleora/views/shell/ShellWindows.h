#pragma once
// The shell's window launchers: each fixes its window's id, title key, size and content, and opens it
// through AppWindows, so every caller opens the same window the same way. The content's minimum is the
// window's minimum size.

#include "views/kit/Windows.h"

#include <QStringList>

#include <vector>

namespace sorvid {

class DNAFileAnalyzer;
struct DNAFileSummary;
class UpdateController;

class ShellWindows : public kit::Windows {
public:
    explicit ShellWindows(DNAFileAnalyzer& analyzer);
    ShellWindows(DNAFileAnalyzer& analyzer, UpdateController& updates);

    void about() override;
    void help() override;
    void settings(DNAFileAnalyzer& analyzer) override;
    void onboarding() override;
    void pileup(const PileupRequest& request) override;
    void medical(DNAFileAnalyzer& analyzer) override;
    void search(DNAFileAnalyzer& analyzer) override;
    void privacy(DNAFileAnalyzer& analyzer) override;
    void referenceData() override;
    void multiComparison(DNAFileAnalyzer& analyzer) override;
    void phasing(DNAFileAnalyzer& analyzer) override;
    void chromosomeMap(DNAFileAnalyzer& analyzer) override;

    /// The distinct non-empty owners of the analyzer's files, in code-point order of their composed forms.
    static QStringList painterOwners(const std::vector<DNAFileSummary>& files);
    void updates() override;
    void persons(DNAFileAnalyzer& analyzer) override;
    void uploadExport(const DNAFileSummary& file) override;

private:
    DNAFileAnalyzer& m_analyzer;
    UpdateController& m_updates;
};

} // namespace sorvid
