#pragma once
// AncestryCard: the continental ancestry estimate of one chip raw-data file or genome VCF in the detail
// pane. On the user's request it loads the file's genotypes and runs the estimate against the installed
// 1000 Genomes allele frequencies to convergence, off the main thread, and shows the result as
// AncestryBars.
//
// It shows exactly one of: the hint that the frequencies must be loaded first (the package is not
// installed, or its table could not be read on the last run) with a button to the reference-data window;
// the note that a file of another build cannot be estimated (GRCh38, Build 36, T2T: the frequencies are
// GRCh37); the progress row; the estimate; or the start button with the error of the last run below it.
// The explanation follows always.
//
// A run belongs to the file it was started for: a change of file cancels it and clears the estimate and
// the error, and a result that arrives for another file is dropped, so one person's estimate never shows
// under another's name.

#include "engine/foundation/DataFolderModel.h"
#include "engine/interpretation/AncestryRun.h"
#include "platform/tasks/LatestTask.h"
#include "views/kit/Cards.h"

#include <filesystem>
#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace sorvid {

class AncestryBars;
class ReferenceItem;

class AncestryCard : public kit::CardBox {
    Q_OBJECT
public:
    /// The work of a run, called off the main thread with the file to read; it fails by throwing.
    using Analysis = std::function<AncestryRun::Finding(const std::filesystem::path& file)>;

    enum class State { needData, grch38, otherAssembly, running, estimate, idle };

    /// status is the allele-frequency package (ReferenceItems::alleleFrequencies() in the application);
    /// the card follows its presence at once. analysis is the run against the installed table unless a
    /// caller needs another source of results.
    AncestryCard(const DNAFileSummary& file, ReferenceItem& status, Analysis analysis = AncestryRun::withInstalledTable,
                 QWidget* parent = nullptr);

    /// Shows another file. Another path cancels a run under way and clears the estimate and the error;
    /// the same path with other facts (a rescan) keeps them.
    void setFile(const DNAFileSummary& file);
    const DNAFileSummary& file() const { return m_file; }

    State state() const;
    const std::optional<AncestryEstimate>& estimate() const { return m_estimate; }
    /// The failure of the last run, shown below the start button: the load error, that too few markers
    /// matched, or that a VCF lists too few variants to stand for a genome.
    std::optional<QString> error() const;
    /// The start button; nullptr in every state but idle.
    QPushButton* startButton() const { return m_start; }
    /// The button that opens the reference-data window; nullptr in every state but needData.
    QPushButton* referenceDataButton() const { return m_openReferenceData; }
    /// The shown estimate; nullptr in every other state.
    AncestryBars* bars() const { return m_bars; }

private:
    void run();
    void refresh();
    void followStatus();

    DNAFileSummary m_file;
    ReferenceItem& m_status;
    Analysis m_analysis;
    AncestryRun::BuildFit m_fit;
    std::int64_t m_revision;
    bool m_running = false;
    bool m_tableMissing = false;
    std::optional<AncestryEstimate> m_estimate;
    std::optional<QString> m_error; ///< the load error, as it came
    bool m_tooFew = false;
    bool m_partialVariantList = false; ///< with m_tooFew: the file lists only some of a genome's variants
    LatestTask<AncestryRun::Finding> m_task;

    QVBoxLayout* m_statePart;
    kit::ExplainBox* m_explain;
    QPushButton* m_start = nullptr;
    QPushButton* m_openReferenceData = nullptr;
    AncestryBars* m_bars = nullptr;
};

} // namespace sorvid
