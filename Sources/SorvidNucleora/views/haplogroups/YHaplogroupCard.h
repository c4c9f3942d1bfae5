#pragma once
// The card of a Y-SNP list (a Big Y named-variants list or a SNP results list): it reads the SNP names in
// which the man carries the derived allele, places him on the installed YFull tree or, without one, on the
// built-in backbone, and shows the placement; below it always the YFull tree's controls and a short
// explanation.
//
// With the FamilyTreeDNA Y tree installed it adds a second placement on that tree, and with the catalogue of
// ancient samples installed the ancient men who share the placed branch (always on the main tree).
//
// The card needs no button. Its analysis starts when the card is first shown (building it starts nothing) and
// runs off the main thread through a LatestTask, keyed by the file's path and the revisions of the tree
// status, the FamilyTreeDNA Y tree and the ancient catalogue: another file, or any of them installed,
// updated or removed, starts it again at once and drops the result of the run before, so a late result of
// one list never shows in the card of another. A damaged installed tree is reported as such; the card does not fall
// back to the backbone then.

#include "engine/foundation/DataFolderModel.h"
#include "engine/haplogroups/AncientMatcher.h"
#include "engine/haplogroups/FTDNATree.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "platform/tasks/LatestTask.h"
#include "views/kit/Cards.h"
#include "views/kit/ShownRun.h"

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace sorvid {

class YHaplogroupResultView;
class YTreeControls;
class YTreeStatus;

class YHaplogroupCard : public kit::CardBox {
    Q_OBJECT
public:
    explicit YHaplogroupCard(const DNAFileSummary& file, QWidget* parent = nullptr);
    YHaplogroupCard(const DNAFileSummary& file, YTreeStatus& status, QWidget* parent = nullptr);

    /// Shows another list: a file of another path starts a new analysis at once once the card has been shown.
    void setFile(const DNAFileSummary& file);
    const DNAFileSummary& file() const { return m_file; }

    /// The text whose change starts the analysis again: the file's path and the revisions of the tree
    /// status, the FamilyTreeDNA Y tree and the ancient catalogue, joined by "#".
    QString runKey() const;

    /// Whether the analysis has begun: from the card's first showing on.
    bool hasStarted() const { return m_shownRun.started(); }
    bool isRunning() const { return m_running; }
    /// The placement of the last finished run; none when no SNP of the list lies on the tree.
    const std::optional<YHaplogroupResult>& result() const { return m_result; }
    const std::optional<QString>& error() const { return m_error; }
    /// The placement on the FamilyTreeDNA Y tree; none without that tree or when no SNP lies in it.
    const std::optional<YHaplogroupResult>& secondOpinion() const { return m_ftdna; }
    /// The ancient samples sharing the branch; none when no matching was done (no catalogue, no node).
    const std::optional<std::vector<AncientMatch>>& ancientMatches() const { return m_ancient; }

    /// What the state part shows now: the result view only in the result state.
    YHaplogroupResultView* resultView() const { return m_resultView; }
    QWidget* statePart() const { return m_statePart; }
    YTreeControls* controls() const { return m_controls; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// What one run finds, handed to the main thread at once.
    struct Findings {
        std::optional<YHaplogroupResult> result;
        std::shared_ptr<const FTDNATree> ftdnaTree;
        std::optional<YHaplogroupResult> ftdna;
        std::optional<std::vector<AncientMatch>> ancient;
    };
    static Findings analyse(const std::filesystem::path& list);

    void run();
    void showState();

    DNAFileSummary m_file;
    YTreeStatus& m_status;
    kit::ShownRun m_shownRun;
    bool m_running = false;
    std::optional<YHaplogroupResult> m_result;
    std::optional<QString> m_error;
    std::shared_ptr<const FTDNATree> m_ftdnaTree;
    std::optional<YHaplogroupResult> m_ftdna;
    std::optional<std::vector<AncientMatch>> m_ancient;
    LatestTask<Findings> m_task;

    QVBoxLayout* m_stateSlot;
    QWidget* m_statePart = nullptr;
    YHaplogroupResultView* m_resultView = nullptr;
    YTreeControls* m_controls;
    kit::ExplainBox* m_explain;
};

} // namespace sorvid
