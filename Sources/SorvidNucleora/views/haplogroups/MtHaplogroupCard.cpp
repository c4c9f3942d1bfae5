#include "views/haplogroups/MtHaplogroupCard.h"

#include "engine/content/Localization.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/FTDNATreeStore.h"
#include "engine/haplogroups/MtAligner.h"
#include "state/reference/ReferenceItems.h"
#include "views/haplogroups/AncientMatchesView.h"
#include "views/haplogroups/FTDNASecondOpinionView.h"
#include "views/haplogroups/MtHaplogroupResultView.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {

constexpr int partSpacing = 12;
constexpr int busyWidth = 120;

QWidget* progressRow()
{
    auto* busy = new QProgressBar;
    busy->setRange(0, 0); // no share to show: it only says that work is under way
    busy->setTextVisible(false);
    busy->setFixedWidth(busyWidth);
    busy->setMaximumHeight(8);
    return row({aligned(busy, Qt::AlignVCenter), translated("hg.running", TextStyle::callout)->secondary(), stretch()},
               10);
}

} // namespace

MtHaplogroupCard::MtHaplogroupCard(const DNAFileSummary& file, bool showDetails, Analysis analysis, QWidget* parent)
    : CardBox({}, QStringLiteral("circle.hexagongrid.circle.fill"), Tint::pink, nullptr, parent)
    , m_file(file)
    , m_analysis(std::move(analysis))
    , m_shownRun([this] { return analysisKey(); }, [this] { run(); })
    , m_showDetails(showDetails)
    , m_stateHost(new QWidget)
    , m_statePart(vbox({}, 0))
    , m_explain(new ExplainBox({}))
    , m_source((new Label({}, TextStyle::caption))->secondary()->wrap())
{
    m_stateHost->setLayout(m_statePart);
    // Lineage, chips and texts wrap into as many rows as the width needs, so the card grows with them.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    CardBox::setContent(column({m_stateHost, m_explain, m_source}, partSpacing));
    for (ReferenceItem* item : {&ReferenceItems::ftdnaMt(), &ReferenceItems::ancientDNA()})
        connect(item, &ReferenceItem::changed, this, [this] { m_shownRun.follow(); });
    onLanguageChanged(this, [this] {
        setTitle(t("hg.mt.title"));
        m_explain->setText(t("hg.mt.explain"));
        m_source->setText(t("hg.mt.source"));
    });
    refresh();
}

MtHaplogroupResult MtHaplogroupCard::analyse(const std::filesystem::path& fasta)
{
    return MtHaplogroupClassifier::classify(MtAligner::profile(fasta));
}

MtHaplogroupCard::Findings MtHaplogroupCard::findMore(MtHaplogroupResult result)
{
    Findings findings{std::move(result), {}, {}, {}};
    // An unreadable second-opinion tree leaves the card's own result standing.
    if (const auto tree = FTDNATreeStore::shared().readableTree(FTDNATree::Kind::mt)) {
        findings.ftdna = YHaplogroupClassifier::classify(FTDNATree::mtStates(findings.result.profile), tree->tree);
        if (findings.ftdna)
            findings.ftdnaTree = tree;
    }
    throwIfCancelled();
    AncientDNAStore& ancient = AncientDNAStore::shared();
    if (ancient.isInstalled())
        if (const auto samples = ancient.samples())
            findings.ancient = AncientMatcher::mtMatches(*samples, findings.result.best.name);
    return findings;
}

void MtHaplogroupCard::setFile(const DNAFileSummary& file)
{
    m_file = file;
    m_shownRun.follow();
}

QString MtHaplogroupCard::analysisKey() const
{
    return QString::fromStdString(m_file.url.string()) + QLatin1Char('#')
         + QString::number(ReferenceItems::ftdnaMt().revision()) + QLatin1Char('#')
         + QString::number(ReferenceItems::ancientDNA().revision());
}

MtHaplogroupCard::State MtHaplogroupCard::state() const
{
    if (m_running)
        return State::running;
    if (m_error)
        return State::error;
    if (m_result)
        return State::result;
    return State::idle;
}

void MtHaplogroupCard::showEvent(QShowEvent* event)
{
    CardBox::showEvent(event);
    m_shownRun.shown();
}

void MtHaplogroupCard::run()
{
    const QString key = m_shownRun.begin();
    m_running = true;
    m_error.reset();
    m_result.reset();
    m_ftdnaTree.reset();
    m_ftdna.reset();
    m_ancient.reset();
    refresh();
    m_task.start([analysis = m_analysis, fasta = m_file.url](const Progress&) { return findMore(analysis(fasta)); },
                 [this, key](const Outcome<Findings>& outcome) {
                     // Only the latest run arrives here; the key test keeps a result off the card should
                     // the key have moved on without a new run.
                     if (!m_shownRun.isCurrent(key))
                         return;
                     m_running = false;
                     if (outcome.ok()) {
                         const Findings& findings = outcome.value();
                         m_result = findings.result;
                         m_ftdnaTree = findings.ftdnaTree;
                         m_ftdna = findings.ftdna;
                         m_ancient = findings.ancient;
                     } else if (!outcome.cancelled())
                         m_error = outcome.failure().message;
                     refresh();
                 });
}

void MtHaplogroupCard::refresh()
{
    clearLayout(m_statePart);
    m_resultView = nullptr;
    switch (state()) {
    case State::running: m_statePart->addWidget(progressRow()); break;
    case State::error: m_statePart->addWidget(failureRow(*m_error)); break;
    case State::result:
        m_resultView = new MtHaplogroupResultView(*m_result, m_showDetails);
        connect(m_resultView, &MtHaplogroupResultView::detailsToggled, this, [this](bool open) {
            m_showDetails = open;
            Q_EMIT detailsToggled(open);
        });
        m_statePart->addWidget(m_resultView);
        if (m_ftdna && m_ftdnaTree)
            m_statePart->addWidget(new FTDNASecondOpinionView(*m_ftdna, *m_ftdnaTree));
        if (m_ancient)
            m_statePart->addWidget(new AncientMatchesView(*m_ancient));
        break;
    case State::idle: break;
    }
    // An empty state part takes no room, so the explanation then starts at the top.
    m_stateHost->setVisible(state() != State::idle);
}

} // namespace sorvid
