#pragma once
// MtHaplogroupCard: the maternal haplogroup of one mtDNA sequence file in the detail pane. Once shown it
// reads the FASTA file, aligns it against the rCRS and places it on the mt tree, off the main thread;
// when they are installed it then asks FamilyTreeDNA's mtDNA tree for a second opinion and the catalogue
// of ancient samples for those of the same lineage. It shows a progress row, the error of the last run,
// or the result, and always the explanation and the sources below. It has no button: it runs again
// whenever its analysis key changes (another file, or a download, import or removal of either package).
//
// A run belongs to the key it was started for. The card runs through one LatestTask, so a run that a
// newer one superseded never reaches the card, and its result is checked against the current key once
// more before it is shown: one file's haplogroup never shows in another file's card.

#include "engine/foundation/DataFolderModel.h"
#include "engine/haplogroups/AncientMatcher.h"
#include "engine/haplogroups/FTDNATree.h"
#include "engine/haplogroups/MtHaplogroupClassifier.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "platform/tasks/LatestTask.h"
#include "views/kit/Cards.h"
#include "views/kit/ShownRun.h"

#include <filesystem>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace sorvid {

class MtHaplogroupResultView;

class MtHaplogroupCard : public kit::CardBox {
    Q_OBJECT
public:
    /// The work of a run, called off the main thread with the file to read; it fails by throwing.
    using Analysis = std::function<MtHaplogroupResult(const std::filesystem::path& fasta)>;

    enum class State { idle, running, error, result };

    /// showDetails is the owner's choice for the result's details group; detailsToggled() reports the
    /// user's changes. analysis is analyse() unless a caller needs another source of results.
    explicit MtHaplogroupCard(const DNAFileSummary& file, bool showDetails = false, Analysis analysis = analyse,
                              QWidget* parent = nullptr);

    /// Aligns the FASTA file and classifies its profile without tolerance. Throws the reader's and the
    /// classifier's errors.
    static MtHaplogroupResult analyse(const std::filesystem::path& fasta);

    /// Shows another file; a changed analysis key starts a new run at once if the card is on screen.
    void setFile(const DNAFileSummary& file);
    const DNAFileSummary& file() const { return m_file; }

    /// What one run finds beyond the classification.
    struct Findings {
        MtHaplogroupResult result;
        std::shared_ptr<const FTDNATree> ftdnaTree; ///< set only together with ftdna
        std::optional<YHaplogroupResult> ftdna;
        std::optional<std::vector<AncientMatch>> ancient; ///< none: no catalogue was searched
    };
    /// The second opinion and the ancient matches for a classification; a failing tree store is
    /// passed over, as the second opinion is an extra. Runs off the main thread.
    static Findings findMore(MtHaplogroupResult result);

    /// The text that keys the analysis: the path of the file and the revisions of the FamilyTreeDNA
    /// mtDNA tree and of the ancient-sample catalogue, joined by "#".
    QString analysisKey() const;

    /// What the state part shows: progress first, then the error, then the result.
    State state() const;
    bool isRunning() const { return m_running; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<MtHaplogroupResult>& result() const { return m_result; }
    const std::optional<YHaplogroupResult>& secondOpinion() const { return m_ftdna; }
    const std::optional<std::vector<AncientMatch>>& ancientMatches() const { return m_ancient; }
    bool showsDetails() const { return m_showDetails; }
    /// The shown result; nullptr in every other state.
    MtHaplogroupResultView* resultView() const { return m_resultView; }

Q_SIGNALS:
    void detailsToggled(bool open);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void run();
    void refresh();

    DNAFileSummary m_file;
    Analysis m_analysis;
    kit::ShownRun m_shownRun;
    bool m_running = false;
    std::optional<QString> m_error;
    std::optional<MtHaplogroupResult> m_result;
    std::shared_ptr<const FTDNATree> m_ftdnaTree;
    std::optional<YHaplogroupResult> m_ftdna;
    std::optional<std::vector<AncientMatch>> m_ancient;
    bool m_showDetails;
    LatestTask<Findings> m_task;

    QWidget* m_stateHost;
    QVBoxLayout* m_statePart;
    kit::ExplainBox* m_explain;
    kit::Label* m_source;
    MtHaplogroupResultView* m_resultView = nullptr;
};

} // namespace sorvid
