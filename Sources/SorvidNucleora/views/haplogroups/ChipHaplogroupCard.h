#pragma once
// ChipHaplogroupCard: the rough maternal and paternal haplogroups of a chip raw-data file in the detail
// pane, with the ancient samples that share either branch. A chip measures a few hundred mt and Y
// positions, enough for a main branch; the card says so below its result. The Y part needs the YBrowse
// Y-SNP list, which the card offers to download or import where it is missing, and uses the installed
// YFull tree, whose controls it shows, else the built-in backbone.
//
// The card needs no button. Its analysis (ChipHaplogroupAnalysis) starts when the card is first shown
// (building it starts nothing) and runs off the main thread through one LatestTask, keyed by the file's
// path and the revisions of the YBrowse list, the YFull tree and the ancient-sample catalogue: another
// file, or any of them installed, replaced or removed, starts it again at once. The run before is
// cancelled and its late result dropped, and a result is checked against the current key once more
// before it is shown, so one file's haplogroups never show in another file's card. Changing the language
// draws the card again without a new run.

#include "engine/foundation/DataFolderModel.h"
#include "platform/tasks/LatestTask.h"
#include "state/haplogroups/ChipHaplogroupAnalysis.h"
#include "views/kit/Cards.h"
#include "views/kit/ShownRun.h"

#include <functional>
#include <optional>

class QVBoxLayout;

namespace sorvid {

class AncientMatchesView;
class MtHaplogroupResultView;
class YHaplogroupResultView;
class YSNPPositionControls;
class YSNPPositionStatus;
class YTreeControls;
class YTreeStatus;

class ChipHaplogroupCard : public kit::CardBox {
    Q_OBJECT
public:
    using Findings = ChipHaplogroupAnalysis::Findings;
    /// The work of a run, called off the main thread; it fails by throwing.
    using Analysis = std::function<Findings(const DNAFileSummary& file)>;

    explicit ChipHaplogroupCard(const DNAFileSummary& file, QWidget* parent = nullptr);
    /// The statuses are the shared ones unless a caller needs others; analysis is
    /// ChipHaplogroupAnalysis::analyse unless a caller needs another source of results.
    ChipHaplogroupCard(const DNAFileSummary& file, YSNPPositionStatus& positions, YTreeStatus& tree,
                       Analysis analysis = ChipHaplogroupAnalysis::analyse, QWidget* parent = nullptr);

    /// Shows another file; a changed analysis key starts a new run at once if the card has been shown.
    void setFile(const DNAFileSummary& file);
    const DNAFileSummary& file() const { return m_file; }

    /// The file's path and the revisions of the YBrowse list, the YFull tree and the ancient-sample
    /// catalogue, joined by "#".
    QString analysisKey() const;

    bool hasStarted() const { return m_shownRun.started(); }
    bool isRunning() const { return m_running; }
    const std::optional<QString>& error() const { return m_error; }
    /// The calls of the last run that read the file; kept, but hidden, when a later step failed.
    const std::optional<ChipUniparentalMarkers>& markers() const { return m_markers; }
    const std::optional<MtHaplogroupResult>& mt() const { return m_mt; }
    /// The accepted Y placement; none when the placement was weak or missing.
    const std::optional<YHaplogroupResult>& y() const { return m_y; }
    std::int64_t yDerivedCount() const { return m_yDerivedCount; }
    const std::optional<std::vector<AncientMatch>>& ancientMt() const { return m_ancientMt; }
    const std::optional<std::vector<AncientMatch>>& ancientY() const { return m_ancientY; }
    bool showsMtDetails() const { return m_showMtDetails; }

    /// What the status area shows now; each is nullptr when its part is not shown.
    QWidget* progressRow() const { return m_progressRow; }
    QWidget* errorRow() const { return m_errorRow; }
    kit::Label* countsLabel() const { return m_counts; }
    /// "chipHg.mtTooFew" in place of an mt placement.
    kit::Label* mtNote() const { return m_mtNote; }
    /// The Y section's text when it places nobody: no Y calls, GRCh38, or no reliable placement.
    kit::Label* yNote() const { return m_yNote; }
    MtHaplogroupResultView* mtView() const { return m_mtView; }
    AncientMatchesView* ancientMtView() const { return m_ancientMtView; }
    YHaplogroupResultView* yView() const { return m_yView; }
    AncientMatchesView* ancientYView() const { return m_ancientYView; }
    YSNPPositionControls* positionControls() const { return m_positionControls; }
    YTreeControls* treeControls() const { return m_treeControls; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void run();
    void showState();
    QWidget* results();
    QWidget* ySection();

    DNAFileSummary m_file;
    YSNPPositionStatus& m_positions;
    YTreeStatus& m_tree;
    Analysis m_analysis;
    kit::ShownRun m_shownRun;
    bool m_running = false;
    std::optional<ChipUniparentalMarkers> m_markers;
    std::optional<MtHaplogroupResult> m_mt;
    std::optional<YHaplogroupResult> m_y;
    std::int64_t m_yDerivedCount = 0;
    std::optional<QString> m_error;
    bool m_showMtDetails = false;
    std::optional<std::vector<AncientMatch>> m_ancientMt;
    std::optional<std::vector<AncientMatch>> m_ancientY;
    LatestTask<Findings> m_task;

    QWidget* m_stateHost;
    QVBoxLayout* m_stateSlot;
    kit::ExplainBox* m_explain;
    QWidget* m_progressRow = nullptr;
    QWidget* m_errorRow = nullptr;
    kit::Label* m_counts = nullptr;
    kit::Label* m_mtNote = nullptr;
    kit::Label* m_yNote = nullptr;
    MtHaplogroupResultView* m_mtView = nullptr;
    AncientMatchesView* m_ancientMtView = nullptr;
    YHaplogroupResultView* m_yView = nullptr;
    AncientMatchesView* m_ancientYView = nullptr;
    YSNPPositionControls* m_positionControls = nullptr;
    YTreeControls* m_treeControls = nullptr;
};

} // namespace sorvid
