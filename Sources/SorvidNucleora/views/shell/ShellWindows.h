#pragma once
// The shell's window launchers: each fixes its window's id, title key, size and content, and opens it
// through AppWindows, so every caller opens the same window the same way. The content's minimum is the
// window's minimum size.

#include "views/kit/Windows.h"

#include <QSize>
#include <QStringList>

#include <vector>

namespace sorvid {

class DNAFileAnalyzer;
struct DNAFileSummary;
class UpdateController;

class ShellWindows : public kit::Windows {
public:
    /// The smallest size of each window, set by its launcher on the window's content: below it the
    /// content can no longer show all of itself.
    struct Smallest {
        static constexpr QSize about{420, 500}, help{680, 560}, settings{520, 520}, onboarding{480, 380},
            medical{980, 620}, search{760, 520}, privacy{720, 620}, referenceData{620, 600}, multi{1040, 700},
            phasing{980, 620}, updates{480, 360}, persons{780, 600};
    };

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

    /// The distinct non-empty owners of the analyzer's files, composed, in the natural order of names in the
    /// reading language (numbers by value), as every list of people shows them.
    static QStringList painterOwners(const std::vector<DNAFileSummary>& files);
    void updates() override;
    void persons(DNAFileAnalyzer& analyzer) override;
    void uploadExport(const DNAFileSummary& file) override;

private:
    DNAFileAnalyzer& m_analyzer;
    UpdateController& m_updates;
};

} // namespace sorvid
