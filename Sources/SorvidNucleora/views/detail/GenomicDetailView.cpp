#include "views/detail/GenomicDetailView.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/intake/CompareCategory.h"
#include "engine/intake/FileScanner.h"
#include "engine/intake/GuideTopic.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/bigy/MatchNotesStore.h"
#include "state/reference/ReferenceItems.h"
#include "views/bigy/BigYDatasetCard.h"
#include "views/bigy/MatchListView.h"
#include "views/content/FileGuideView.h"
#include "views/content/GlossaryViews.h"
#include "views/content/NextStepsCard.h"
#include "views/coordinates/IdeogramCard.h"
#include "views/detail/BAMSection.h"
#include "views/detail/BEDRegionBrowser.h"
#include "views/detail/FASTASequenceViewer.h"
#include "views/detail/FieldExplanationsCard.h"
#include "views/detail/FileChecksumCard.h"
#include "views/detail/GenericTableBrowser.h"
#include "views/detail/LoadStateViews.h"
#include "views/detail/ProvenanceCards.h"
#include "views/detail/SummaryCard.h"
#include "views/detail/VariantBrowser.h"
#include "views/haplogroups/ChipHaplogroupCard.h"
#include "views/haplogroups/MtHaplogroupCard.h"
#include "views/haplogroups/YHaplogroupCard.h"
#include "views/haplogroups/YSTRCard.h"
#include "views/interpretation/AncestryCard.h"
#include "views/kit/FocusRing.h"
#include "views/kit/Layout.h"
#include "views/kit/Theme.h"

#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {
constexpr int paneMargin = 24;
constexpr int slotSpacing = 20;

DetailRules::Lifter& defaultLifter()
{
    static DetailRules::Lifter lifter;
    return lifter;
}

bool sameFacts(const DNAFileSummary& a, const DNAFileSummary& b)
{
    return a.url == b.url && a.size == b.size && a.modifiedAt == b.modifiedAt;
}
} // namespace

void GenomicDetailView::setDefaultLifter(DetailRules::Lifter lifter)
{
    defaultLifter() = std::move(lifter);
}

GenomicDetailView::GenomicDetailView(const DNAFileSummary& file, DNAFileAnalyzer& analyzer, QWidget* parent)
    : QScrollArea(parent)
    , m_file(file)
    , m_analyzer(analyzer)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab stops at the pane so that the page keys and arrows scroll it, also where it holds no control;
    // being frameless, it shows that it has the keyboard by a ring over its edge.
    new kit::FocusRing(this);
    connect(&analyzer, &DNAFileAnalyzer::fileLoadingChanged, this, [this] { refreshLoadSection(); });
    connect(&analyzer, &DNAFileAnalyzer::loadedContentChanged, this, [this] { refreshLoadSection(); });
    connect(&analyzer, &DNAFileAnalyzer::errorMessageChanged, this, [this] { refreshLoadSection(); });
    connect(&analyzer, &DNAFileAnalyzer::selectionChanged, this, [this] { refreshLoadSection(); });
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, [this] { rebuildProvenance(); });
    rebuild();
}

GenomicDetailView::~GenomicDetailView()
{
    // The Big Y card may stand outside the page for a moment only; a card that has a parent goes with it.
    if (m_bigY && !m_bigY->parent())
        delete m_bigY;
}

void GenomicDetailView::setFile(const DNAFileSummary& file)
{
    const bool reset = !sameFacts(file, m_file);
    m_file = file;
    if (!reset) {
        // The same file with other facts of the scan (provenance, related files): the browsers and the
        // checksum keep their state.
        rebuildProvenance();
        rebuildCards();
        refreshLoadSection();
        return;
    }
    m_state.startFile();
    rebuild();
}

void GenomicDetailView::rebuild()
{
    m_summary = nullptr;
    m_glossary = nullptr;
    m_variants = nullptr;
    m_bed = nullptr;
    m_bam = nullptr;
    m_loadWidget = nullptr;
    m_shownContent.reset();
    m_shownError.reset();
    m_shownCards.reset();
    m_matchList = nullptr;
    takeBigYCard();

    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto slotHost = [](QVBoxLayout* layout) {
        auto* host = new QWidget;
        host->setLayout(layout);
        return host;
    };
    m_provenanceSlot = vbox({}, 0);
    m_cardsSlot = vbox({}, slotSpacing);
    m_loadSlotLayout = vbox({}, 0);
    m_guide = new FileGuideView(m_file);
    m_nextSteps = new NextStepsCard(m_file, m_analyzer);
    m_column = vbox({detailHeaderBar(m_file, [this] { m_analyzer.startComparison(m_file); }),
                     slotHost(m_provenanceSlot), slotHost(m_cardsSlot), m_guide, m_nextSteps,
                     slotHost(m_loadSlotLayout), new FileLocationCard(m_file, new FileChecksumCard(m_file)), stretch()},
                    slotSpacing, margins(paneMargin));
    page->setLayout(m_column);
    setWidget(page); // deletes the previous page
    rebuildProvenance();
    rebuildCards();
    refreshLoadSection();
}

void GenomicDetailView::rebuildProvenance()
{
    if (!m_provenanceSlot)
        return;
    clearLayout(m_provenanceSlot);
    m_provenanceSlot->addWidget(new ProvenanceCard(m_file, m_analyzer));
}

void GenomicDetailView::rebuildCards()
{
    // The cards analyse the file themselves; they are built again only when the file gets other cards, so
    // that a rescan that changes nothing about them does not start their analyses over.
    const DetailRules::FileCards cards = DetailRules::fileCards(m_file);
    if (m_bigY && m_bigY->parent())
        m_bigY->setFile(m_file);
    if (m_shownCards == cards) {
        // The chip and ancestry cards read the build from the provenance, which a rescan may have learnt
        // meanwhile.
        if (m_chipCard)
            m_chipCard->setFile(m_file);
        if (m_ancestry)
            m_ancestry->setFile(m_file);
        return;
    }
    m_shownCards = cards;
    takeBigYCard();
    clearLayout(m_cardsSlot);
    m_mtCard = nullptr;
    m_yHaplogroup = nullptr;
    m_ystr = nullptr;
    m_chipCard = nullptr;
    m_ancestry = nullptr;
    if (cards.mtHaplogroup) {
        m_mtCard = new MtHaplogroupCard(m_file, m_showMtDetails);
        connect(m_mtCard, &MtHaplogroupCard::detailsToggled, this, [this](bool open) { m_showMtDetails = open; });
        m_cardsSlot->addWidget(m_mtCard);
    }
    if (cards.yHaplogroup) {
        m_yHaplogroup = new YHaplogroupCard(m_file);
        m_cardsSlot->addWidget(m_yHaplogroup);
    }
    if (cards.ystr) {
        m_ystr = new YSTRCard(m_file);
        m_cardsSlot->addWidget(m_ystr);
    }
    if (cards.chipHaplogroups) {
        m_chipCard = new ChipHaplogroupCard(m_file);
        m_cardsSlot->addWidget(m_chipCard);
    }
    if (cards.ancestry) {
        m_ancestry = new AncestryCard(m_file, ReferenceItems::alleleFrequencies());
        m_cardsSlot->addWidget(m_ancestry);
    }
    // An empty slot is hidden, so that it adds no spacing of the column.
    m_cardsSlot->parentWidget()->setVisible(m_cardsSlot->count() > 0);
    if (cards.bigYDataset) {
        // The card of the file before is kept: the same dataset keeps its report, another one drops it.
        if (m_bigY) {
            m_cardsSlot->addWidget(m_bigY);
            m_bigY->setFile(m_file);
        } else {
            m_bigY = new BigYDatasetCard(m_file, m_analyzer);
            connect(m_bigY, &BigYDatasetCard::showsChanged, this, [this] { updateCardsSlot(); });
            m_cardsSlot->addWidget(m_bigY);
        }
        m_bigY->setVisible(m_bigY->shows() != BigYDatasetCard::Shows::nothing);
    } else {
        delete m_bigY;
        m_bigY = nullptr;
    }
    updateCardsSlot();
}

void GenomicDetailView::takeBigYCard()
{
    if (!m_bigY || !m_bigY->parent())
        return;
    if (auto* layout = m_bigY->parentWidget()->layout())
        layout->removeWidget(m_bigY);
    m_bigY->setParent(nullptr);
}

void GenomicDetailView::updateCardsSlot()
{
    // An empty slot is hidden, so that it adds no spacing of the column; the Big Y card hides itself for a
    // file that has no dataset.
    if (!m_cardsSlot || !m_cardsSlot->parentWidget())
        return;
    bool any = false;
    for (int i = 0; i < m_cardsSlot->count(); ++i)
        if (QWidget* card = m_cardsSlot->itemAt(i)->widget())
            // A card just added is hidden until its page shows it; only the Big Y card hides itself.
            any = any || card != m_bigY || m_bigY->shows() != BigYDatasetCard::Shows::nothing;
    m_cardsSlot->parentWidget()->setVisible(any);
}

void GenomicDetailView::refreshLoadSection()
{
    // Loaded content and errors are the analyzer's for its selected file; they belong to this pane only
    // while that file is this pane's file.
    const bool mine = m_analyzer.selectedURL() == m_file.url;
    LoadSlot slot = LoadSlot::prompt;
    if (mine && m_analyzer.isLoadingSelectedFile())
        slot = LoadSlot::loading;
    else if (mine && m_analyzer.errorMessage())
        slot = LoadSlot::error;
    else if (mine && m_analyzer.loadedContent())
        slot = LoadSlot::content;

    if (m_loadWidget && slot == m_loadSlot) {
        if (slot == LoadSlot::prompt)
            return;
        if (slot == LoadSlot::loading) {
            static_cast<LoadingCard*>(m_loadWidget)->setProgress(m_analyzer.loadingProgress());
            return;
        }
        if (slot == LoadSlot::error && m_shownError == m_analyzer.errorMessage())
            return;
        if (slot == LoadSlot::content && m_shownContent == m_analyzer.loadedContent())
            return;
    }

    clearLayout(m_loadSlotLayout);
    m_matchList = nullptr;
    m_summary = nullptr;
    m_glossary = nullptr;
    m_variants = nullptr;
    m_bed = nullptr;
    m_bam = nullptr;
    m_shownContent.reset();
    m_shownError.reset();
    m_loadSlot = slot;
    const DNAFileSummary file = m_file;
    switch (slot) {
    case LoadSlot::loading: {
        auto* card = new LoadingCard([this] { m_analyzer.cancelLoading(); });
        card->setProgress(m_analyzer.loadingProgress());
        m_loadWidget = card;
        break;
    }
    case LoadSlot::error:
        m_shownError = m_analyzer.errorMessage();
        m_loadWidget = new LoadErrorBox(*m_shownError, [this, file] { m_analyzer.loadFile(file); });
        break;
    case LoadSlot::content:
        m_shownContent = m_analyzer.loadedContent();
        m_loadWidget = contentSections(m_shownContent);
        break;
    case LoadSlot::prompt:
        // An archive listed by itself has nothing to load; its header and guide say why.
        if (FileScanner::archiveReason(m_file, Localization::shared().language()))
            m_loadWidget = nullptr;
        else
            m_loadWidget = new LoadPrompt(m_file, [this, file] { m_analyzer.loadFile(file); });
        break;
    }
    if (m_loadWidget)
        m_loadSlotLayout->addWidget(m_loadWidget);
    // An empty slot is hidden, so that it adds no spacing of the column.
    m_loadSlotLayout->parentWidget()->setVisible(m_loadWidget != nullptr);
}

QWidget* GenomicDetailView::contentSections(const LoadedContentPtr& content)
{
    const DatasetSummary& summary = content->summary();
    m_summary = new SummaryCard(summary, m_state.selectedChromosome, m_state.showTechnicalDetails);
    connect(m_summary, &SummaryCard::technicalDetailsToggled, this,
            [this](bool open) { m_state.showTechnicalDetails = open; });
    m_glossary = new GlossaryStrip(DetailRules::glossaryTerms(GuideTopic::topic(m_file)));
    auto* sections = vbox({m_summary, m_glossary}, slotSpacing);

    const DNAFileSummary& file = m_file;
    if (IdeogramCard::isAvailable(content))
        sections->addWidget(new IdeogramCard(file, content));
    std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, VariantsContent>) {
                m_variants = new VariantBrowser(value, file, DetailRules::liftLabel(file, content.get()),
                                                defaultLifter(), m_state);
                sections->addWidget(m_variants);
            } else if constexpr (std::is_same_v<Case, BedContent>) {
                m_bed = new BEDRegionBrowser(std::shared_ptr<const BedContent>(content, &value), m_state);
                sections->addWidget(m_bed);
                sections->addWidget(new FieldExplanationsCard(file));
            } else if constexpr (std::is_same_v<Case, FastaContent>) {
                sections->addWidget(new FASTASequenceViewer(value));
                sections->addWidget(new FieldExplanationsCard(file));
            } else if constexpr (std::is_same_v<Case, BamContent>) {
                m_bam = new BAMSection(value, file, m_state);
                sections->addWidget(m_bam);
                sections->addWidget(new FieldExplanationsCard(file));
            } else if (GuideTopic::topic(file) == GuideTopic::yMatches) {
                m_matchList = new MatchListView(file, value, m_analyzer.overview().files, MatchNotesStore::shared());
                sections->addWidget(m_matchList);
            } else {
                sections->addWidget(new GenericTableBrowser(content, value, file));
            }
        },
        content->value);

    // The chips filter the browser that lists records by chromosome; for other content they only mark
    // the choice.
    connect(m_summary, &SummaryCard::chromosomeChosen, this, [this](const QString& key) {
        if (m_variants)
            m_variants->chooseChromosome(key);
        else if (m_bed)
            m_bed->chooseChromosome(key);
        else
            m_state.chooseChromosome(key);
        m_summary->setSelectedChromosome(key);
    });
    auto* host = new QWidget;
    host->setLayout(sections);
    return host;
}

} // namespace sorvid
