#pragma once
// The state of one medical window: the files it offers, the file chosen, and the findings of the last
// analysis with its status line. The analysis runs off the main thread through LatestTask; its tables
// are read there too, so no ClinVar or GWAS table is ever parsed on the main thread.
//
// Findings belong to one file. Choosing another file drops the shown findings and stops a run of the
// file before, so that one person's findings never stand, or arrive late, under another person's name;
// a chosen file that leaves the analyzer's list is unchosen the same way.
// Main thread only.

#include "engine/content/ShownText.h"
#include "engine/interpretation/MedicalAnalysis.h"
#include "platform/tasks/LatestTask.h"
#include "state/interpretation/FindingLists.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

namespace sorvid {

class DNAFileAnalyzer;

class MedicalModel : public QObject {
    Q_OBJECT
public:
    explicit MedicalModel(DNAFileAnalyzer& analyzer, QObject* parent = nullptr);

    /// The analyzer's files that can be analysed, in the analyzer's order; computed on every call.
    std::vector<DNAFileSummary> files() const;

    const std::optional<std::filesystem::path>& fileID() const { return m_fileID; }
    /// The picker's choice. Another file than the one chosen drops the findings and any running analysis.
    void chooseFile(const std::optional<std::filesystem::path>& file);
    /// When no file is chosen yet: the analyzer's selected file if it is offered, else the first offered
    /// file, else none.
    void chooseStartingFile();

    /// A file is chosen and no analysis runs.
    bool canRun() const { return m_fileID && !m_running; }
    /// Starts the analysis of the chosen file; nothing when it is no longer offered or none is chosen.
    void run();

    bool running() const { return m_running; }
    /// At least one analysis of the chosen file has finished.
    bool hasRun() const { return m_hasRun; }
    /// What the latest run says (a summary, a missing reference, a failure) in the current language.
    std::optional<QString> message() const;
    const ClinVarFindingList& clinVar() const { return m_clinVar; }
    const GWASFindingList& gwas() const { return m_gwas; }
    /// The GWAS Catalog was matched in the run whose findings are shown.
    bool gwasMatched() const { return m_gwasMatched; }
    /// The findings shown are of a mitochondrial sequence, which has no GWAS findings.
    bool ranOnSequence() const { return m_ranOnSequence; }
    /// The findings changed (a new list); views rebuild their tables then, not on every change.
    std::uint64_t findingsRevision() const { return m_findingsRevision; }

    /// ClinVar of a build is installed only in the earlier format and must be downloaded again.
    static bool clinVarNeedsUpdate();

Q_SIGNALS:
    void changed();

private:
    void apply(const Outcome<MedicalAnalysis::Result>& outcome, bool mitochondrial);
    void clearResults();

    DNAFileAnalyzer& m_analyzer;
    std::optional<std::filesystem::path> m_fileID;
    bool m_running = false;
    bool m_hasRun = false;
    std::optional<ShownText> m_message;
    ClinVarFindingList m_clinVar;
    GWASFindingList m_gwas;
    bool m_gwasMatched = false;
    bool m_ranOnSequence = false;
    std::uint64_t m_findingsRevision = 0;
    LatestTask<MedicalAnalysis::Result> m_task;
};

/// The status line of a finished run: the summary with the build, plus the mitochondrial count when
/// any mitochondrial position was checked; or the reason nothing was matched.
QString medicalSummaryText(const MedicalAnalysis::Result& result);
/// The same with findings ClinVar findings, whatever result's own list holds.
QString medicalSummaryText(const MedicalAnalysis::Result& result, std::size_t findings);

} // namespace sorvid
