#include "views/haplogroups/YHaplogroupCard.h"

#include "engine/content/Localization.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/FTDNATreeStore.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Cancellation.h"
#include "state/haplogroups/YTreeStatus.h"
#include "state/reference/ReferenceItems.h"
#include "views/haplogroups/AncientMatchesView.h"
#include "views/haplogroups/FTDNASecondOpinionView.h"
#include "views/haplogroups/YHaplogroupResultView.h"
#include "views/haplogroups/YTreeControls.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

YHaplogroupCard::YHaplogroupCard(const DNAFileSummary& file, QWidget* parent)
    : YHaplogroupCard(file, YTreeStatus::shared(), parent)
{
}

YHaplogroupCard::YHaplogroupCard(const DNAFileSummary& file, YTreeStatus& status, QWidget* parent)
    : CardBox({}, QStringLiteral("arrow.down.right.and.arrow.up.left.circle.fill"), Tint::orange, nullptr, parent)
    , m_file(file)
    , m_status(status)
    , m_shownRun([this] { return runKey(); }, [this] { run(); })
    , m_stateSlot(vbox({}, 12))
    , m_controls(new YTreeControls(status))
    , m_explain(new ExplainBox({}))
{
    auto* stateHost = new QWidget;
    stateHost->setLayout(m_stateSlot);
    setContent(column({stateHost, m_controls, m_explain}, 12));
    onLanguageChanged(this, [this] {
        setTitle(t("hg.y.title"));
        m_explain->setText(t("hg.y.explain"));
        showState();
    });
    connect(&m_status, &YTreeStatus::changed, this, [this] { m_shownRun.follow(); });
    for (ReferenceItem* item : {&ReferenceItems::ftdnaY(), &ReferenceItems::ancientDNA()})
        connect(item, &ReferenceItem::changed, this, [this] { m_shownRun.follow(); });
}

void YHaplogroupCard::showEvent(QShowEvent* event)
{
    CardBox::showEvent(event);
    m_shownRun.shown();
}

void YHaplogroupCard::setFile(const DNAFileSummary& file)
{
    const bool otherPath = file.url != m_file.url;
    m_file = file;
    if (otherPath)
        m_shownRun.rerun();
}

QString YHaplogroupCard::runKey() const
{
    return toQString(m_file.url) + QLatin1Char('#') + QString::number(m_status.revision()) + QLatin1Char('#')
         + QString::number(ReferenceItems::ftdnaY().revision()) + QLatin1Char('#')
         + QString::number(ReferenceItems::ancientDNA().revision());
}

YHaplogroupCard::Findings YHaplogroupCard::analyse(const std::filesystem::path& list)
{
    Findings findings;
    const QSet<QString> derived = YHaplogroupClassifier::derivedSNPNames(list);
    // A damaged installed tree throws here and is shown as the card's error.
    const std::optional<YTree> installed = YTreeStore::shared().detailedTree();
    const YTree& tree = installed ? *installed : YTree::backbone();
    findings.result = YHaplogroupClassifier::classify(derived, tree);
    throwIfCancelled();

    // An unreadable second-opinion tree leaves the card's own placement standing.
    if (const auto ftdna = FTDNATreeStore::shared().readableTree(FTDNATree::Kind::y)) {
        findings.ftdnaTree = ftdna;
        findings.ftdna = YHaplogroupClassifier::classify(derived, ftdna->tree);
    }
    throwIfCancelled();

    AncientDNAStore& ancient = AncientDNAStore::shared();
    if (ancient.isInstalled() && findings.result && findings.result->node)
        if (const auto samples = ancient.samples())
            findings.ancient = AncientMatcher::yMatches(*samples, tree, *findings.result->node);
    return findings;
}

void YHaplogroupCard::run()
{
    const QString key = m_shownRun.begin();
    m_running = true;
    m_error.reset();
    m_ftdnaTree.reset();
    m_ftdna.reset();
    m_ancient.reset();
    showState();
    m_task.start([list = m_file.url](const Progress&) { return analyse(list); },
                 [this, key](const Outcome<Findings>& outcome) {
                     // Only the latest run arrives here; the key test keeps a result off the card should the
                     // key have moved on without a new run.
                     if (!m_shownRun.isCurrent(key))
                         return;
                     m_running = false;
                     if (outcome.ok()) {
                         const Findings& findings = outcome.value();
                         m_result = findings.result;
                         m_ftdnaTree = findings.ftdnaTree;
                         m_ftdna = findings.ftdna;
                         m_ancient = findings.ancient;
                     } else if (!outcome.cancelled()) {
                         m_error = outcome.failure().message;
                     }
                     showState();
                 });
}

void YHaplogroupCard::showState()
{
    clearLayout(m_stateSlot);
    m_resultView = nullptr;
    m_statePart = nullptr;
    // Before its first run the card has found nothing yet, so it says nothing.
    if (!m_shownRun.started())
        return;
    if (m_running)
        m_statePart = busyRow(t("hg.running"));
    else if (m_error)
        m_statePart = failureRow(*m_error);
    else if (!m_result)
        m_statePart = (new Label(t("hg.y.noResult")))->secondary()->wrap();
    else
        m_statePart = m_resultView = new YHaplogroupResultView(*m_result);
    m_stateSlot->addWidget(m_statePart);
    if (!m_running && !m_error && m_result) {
        if (m_ftdna && m_ftdnaTree)
            m_stateSlot->addWidget(new FTDNASecondOpinionView(*m_ftdna, *m_ftdnaTree));
        if (m_ancient)
            m_stateSlot->addWidget(new AncientMatchesView(*m_ancient));
    }
}

} // namespace sorvid
