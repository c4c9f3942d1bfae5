#pragma once
// GenomicDetailView: the detail pane of the main window. It explains one file of the data folder, top to
// bottom: the header, where the file comes from, the analysis cards the file gets (the maternal haplogroup
// of an mtDNA sequence, the Y haplogroup of a Y-SNP list, the values of a Y-STR table, the check of a Big Y
// download), the file's guide
// and next steps, the load prompt or the progress of its read or the error of the last read (or, once
// loaded, the summary, the glossary strip of the file's topic and the record browser), and where the file
// lies with its checksum.
//
// The pane only reads. It follows the analyzer (loading, error, content) and the language; it shows loaded
// content only while that content belongs to its own file. The per-file state of its browsers is reset
// whenever it is handed a file with another path, size or modification date.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"
#include "state/detail/DetailRules.h"
#include "state/detail/DetailViewState.h"

#include <QScrollArea>

class QVBoxLayout;

namespace sorvid {

class AncestryCard;
class BAMSection;
class BigYDatasetCard;
class BEDRegionBrowser;
class DNAFileAnalyzer;
class FileGuideView;
class GlossaryStrip;
class ChipHaplogroupCard;
class MatchListView;
class MtHaplogroupCard;
class NextStepsCard;
class SummaryCard;
class VariantBrowser;
class YHaplogroupCard;
class YSTRCard;

class GenomicDetailView : public QScrollArea {
    Q_OBJECT
public:
    GenomicDetailView(const DNAFileSummary& file, DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);
    ~GenomicDetailView() override;

    /// Shows another file, or the same file with changed facts. A file of another path, size or date is
    /// shown afresh with its browsers started over; otherwise only the provenance is drawn again.
    void setFile(const DNAFileSummary& file);
    const DNAFileSummary& file() const { return m_file; }

    /// The lift-over used by the variant inspector of every pane created afterwards; none until one is
    /// connected, and then no lifted position is shown. It runs off the main thread.
    static void setDefaultLifter(DetailRules::Lifter lifter);

    enum class LoadSlot { prompt, loading, error, content };
    LoadSlot loadSlot() const { return m_loadSlot; }
    QWidget* loadSection() const { return m_loadWidget; }
    SummaryCard* summaryCard() const { return m_summary; }
    FileGuideView* guide() const { return m_guide; }
    NextStepsCard* nextSteps() const { return m_nextSteps; }
    /// The strip of glossary terms below the summary; nullptr until the content is loaded.
    GlossaryStrip* glossaryStrip() const { return m_glossary; }
    VariantBrowser* variantBrowser() const { return m_variants; }
    /// The analysis cards of the file; nullptr for a file that does not get one.
    MtHaplogroupCard* mtHaplogroupCard() const { return m_mtCard; }
    YHaplogroupCard* yHaplogroupCard() const { return m_yHaplogroup; }
    YSTRCard* ystrCard() const { return m_ystr; }
    AncestryCard* ancestryCard() const { return m_ancestry; }
    ChipHaplogroupCard* chipHaplogroupCard() const { return m_chipCard; }
    /// The Big Y dataset card; it is kept across files so that a report stays while the dataset does.
    BigYDatasetCard* bigYDatasetCard() const { return m_bigY; }
    /// The match list of a loaded Big Y match list; nullptr otherwise.
    MatchListView* matchList() const { return m_matchList; }
    BEDRegionBrowser* bedBrowser() const { return m_bed; }
    const DetailViewState& browserState() const { return m_state; }

private:
    void rebuild();
    void refreshLoadSection();
    void rebuildProvenance();
    void rebuildCards();
    void takeBigYCard();
    void updateCardsSlot();
    QWidget* contentSections(const LoadedContentPtr& content);

    DNAFileSummary m_file;
    DNAFileAnalyzer& m_analyzer;
    DetailViewState m_state;
    bool m_showTechnicalDetails = false;
    bool m_showMtDetails = false; // the mt result's details group, kept across files

    QVBoxLayout* m_column = nullptr;
    QVBoxLayout* m_provenanceSlot = nullptr;
    QVBoxLayout* m_cardsSlot = nullptr;
    std::optional<DetailRules::FileCards> m_shownCards;
    QVBoxLayout* m_loadSlotLayout = nullptr;
    QWidget* m_loadWidget = nullptr;
    LoadSlot m_loadSlot = LoadSlot::prompt;
    LoadedContentPtr m_shownContent;
    std::optional<QString> m_shownError;
    SummaryCard* m_summary = nullptr;
    FileGuideView* m_guide = nullptr;
    NextStepsCard* m_nextSteps = nullptr;
    GlossaryStrip* m_glossary = nullptr;
    VariantBrowser* m_variants = nullptr;
    MtHaplogroupCard* m_mtCard = nullptr;
    YHaplogroupCard* m_yHaplogroup = nullptr;
    YSTRCard* m_ystr = nullptr;
    AncestryCard* m_ancestry = nullptr;
    BigYDatasetCard* m_bigY = nullptr;
    MatchListView* m_matchList = nullptr;
    BEDRegionBrowser* m_bed = nullptr;
    BAMSection* m_bam = nullptr;
    ChipHaplogroupCard* m_chipCard = nullptr;
};

} // namespace sorvid
