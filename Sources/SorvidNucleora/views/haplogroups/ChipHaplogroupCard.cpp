#include "views/haplogroups/ChipHaplogroupCard.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/haplogroups/YSNPPositionStatus.h"
#include "state/haplogroups/YTreeStatus.h"
#include "state/reference/ReferenceItems.h"
#include "views/haplogroups/AncientMatchesView.h"
#include "views/haplogroups/MtHaplogroupResultView.h"
#include "views/haplogroups/YHaplogroupResultView.h"
#include "views/haplogroups/YSNPPositionControls.h"
#include "views/haplogroups/YTreeControls.h"
#include "views/kit/Form.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {

constexpr int partSpacing = 12;
constexpr int sectionSpacing = 10;

/// A label whose text is made again whenever the language changes.
Label* filled(std::function<QString()> text, TextStyle style = TextStyle::body)
{
    auto* label = new Label({}, style);
    onLanguageChanged(label, [label, text = std::move(text)] { label->setText(text()); });
    return label;
}

} // namespace

ChipHaplogroupCard::ChipHaplogroupCard(const DNAFileSummary& file, QWidget* parent)
    : ChipHaplogroupCard(file, YSNPPositionStatus::shared(), YTreeStatus::shared(), ChipHaplogroupAnalysis::analyse,
                         parent)
{
}

ChipHaplogroupCard::ChipHaplogroupCard(const DNAFileSummary& file, YSNPPositionStatus& positions, YTreeStatus& tree,
                                       Analysis analysis, QWidget* parent)
    : CardBox({}, QStringLiteral("point.3.connected.trianglepath.dotted"), Tint::purple, nullptr, parent)
    , m_file(file)
    , m_positions(positions)
    , m_tree(tree)
    , m_analysis(std::move(analysis))
    , m_shownRun([this] { return analysisKey(); }, [this] { run(); })
    , m_stateHost(new QWidget)
    , m_stateSlot(vbox({}, 0))
    , m_explain(new ExplainBox({}))
{
    m_stateHost->setLayout(m_stateSlot);
    // The lineages, chips and texts wrap into as many rows as the width needs, so the card grows with them.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setContent(column({m_stateHost, m_explain}, partSpacing));
    onLanguageChanged(this, [this] {
        setTitle(t("chipHg.title"));
        m_explain->setText(t("chipHg.explain"));
    });
    const auto follow = [this] { m_shownRun.follow(); };
    connect(&m_positions, &YSNPPositionStatus::changed, this, follow);
    connect(&m_tree, &YTreeStatus::changed, this, follow);
    connect(&ReferenceItems::ancientDNA(), &ReferenceItem::changed, this, follow);
    showState();
}

void ChipHaplogroupCard::setFile(const DNAFileSummary& file)
{
    const bool sameBuild = file.provenance.referenceBuild == m_file.provenance.referenceBuild;
    m_file = file;
    // The build label decides the Y step, so a file that now names another build is analysed again too.
    if (!sameBuild)
        m_shownRun.rerun();
    else
        m_shownRun.follow();
}

QString ChipHaplogroupCard::analysisKey() const
{
    return QString::fromStdString(m_file.url.string()) + QLatin1Char('#') + QString::number(m_positions.revision())
         + QLatin1Char('#') + QString::number(m_tree.revision()) + QLatin1Char('#')
         + QString::number(ReferenceItems::ancientDNA().revision());
}

void ChipHaplogroupCard::showEvent(QShowEvent* event)
{
    CardBox::showEvent(event);
    m_shownRun.shown();
}

void ChipHaplogroupCard::run()
{
    const std::optional<QString> before = m_shownRun.runKey();
    const QString key = m_shownRun.begin();
    // The calls stay until the new ones are read, but never under another file's name.
    if (before && before->section(QLatin1Char('#'), 0, -4) != key.section(QLatin1Char('#'), 0, -4))
        m_markers.reset();
    m_running = true;
    m_error.reset();
    m_mt.reset();
    m_y.reset();
    m_ancientMt.reset();
    m_ancientY.reset();
    m_yDerivedCount = 0;
    showState();
    m_task.start([analysis = m_analysis, file = m_file](const Progress&) { return analysis(file); },
                 [this, key](const Outcome<Findings>& outcome) {
                     // Only the latest run arrives here; the key test keeps a result off the card should
                     // the key have moved on without a new run.
                     if (!m_shownRun.isCurrent(key))
                         return;
                     m_running = false;
                     if (outcome.ok()) {
                         const Findings& findings = outcome.value();
                         m_markers = findings.markers;
                         m_mt = findings.mt;
                         m_y = findings.y;
                         m_yDerivedCount = findings.yDerivedCount;
                         m_ancientY = findings.ancientY;
                         m_ancientMt = findings.ancientMt;
                         m_error = findings.error;
                     } else if (!outcome.cancelled()) {
                         m_error = outcome.failure().message;
                     }
                     showState();
                 });
}

void ChipHaplogroupCard::showState()
{
    clearLayout(m_stateSlot);
    m_progressRow = m_errorRow = nullptr;
    m_counts = m_mtNote = m_yNote = nullptr;
    m_mtView = nullptr;
    m_yView = nullptr;
    m_ancientMtView = m_ancientYView = nullptr;
    m_positionControls = nullptr;
    m_treeControls = nullptr;

    if (m_running) {
        m_progressRow = busyRow(t("hg.running"));
        onLanguageChanged(m_progressRow, [row = m_progressRow] { rowLabel(row)->setText(t("hg.running")); });
        m_stateSlot->addWidget(m_progressRow);
    } else if (m_error) {
        m_errorRow = failureRow(*m_error);
        m_stateSlot->addWidget(m_errorRow);
    } else if (m_markers) {
        m_stateSlot->addWidget(results());
    }
    // An empty status area takes no room, so the explanation then starts at the top.
    m_stateHost->setVisible(m_stateSlot->count() > 0);
}

QWidget* ChipHaplogroupCard::results()
{
    m_counts = filled(
        [y = m_markers->y.size(), mt = m_markers->mt.size()] {
            return formatText(t("chipHg.counts"), {y, mt});
        },
        TextStyle::caption);
    m_counts->secondary()->wrap();

    QWidget* mtPart;
    if (m_mt) {
        m_mtView = new MtHaplogroupResultView(*m_mt, m_showMtDetails);
        connect(m_mtView, &MtHaplogroupResultView::detailsToggled, this, [this](bool open) { m_showMtDetails = open; });
        if (m_ancientMt) {
            m_ancientMtView = new AncientMatchesView(*m_ancientMt);
            mtPart = column({m_mtView, m_ancientMtView}, sectionSpacing);
        } else {
            mtPart = m_mtView;
        }
    } else {
        m_mtNote = filled([] { return formatText(t("chipHg.mtTooFew"), {ChipHaplogroupAnalysis::fewestMtMarkers}); });
        mtPart = m_mtNote->secondary()->wrap();
    }
    return column({m_counts, translated("hg.mt.title", TextStyle::headline), mtPart, divider(),
                   translated("hg.y.title", TextStyle::headline), ySection()},
                  sectionSpacing);
}

QWidget* ChipHaplogroupCard::ySection()
{
    using ChipHaplogroupAnalysis::YSection;
    auto note = [this](std::function<QString()> text) {
        m_yNote = filled(std::move(text));
        return m_yNote->secondary()->wrap();
    };
    switch (ChipHaplogroupAnalysis::ySection(*m_markers, m_file, m_positions.isInstalled(), m_y.has_value())) {
    case YSection::noMarkers: return note([] { return t("chipHg.noY"); });
    case YSection::build38: return note([] { return t("chipHg.build38"); });
    case YSection::needPositions: return m_positionControls = new YSNPPositionControls(m_positions);
    case YSection::unreliable:
        note([count = m_yDerivedCount] { return formatText(t("chipHg.yUnreliable"), {count}); });
        m_treeControls = new YTreeControls(m_tree);
        return column({m_yNote, m_treeControls}, sectionSpacing);
    case YSection::placed: break;
    }
    m_yView = new YHaplogroupResultView(*m_y);
    m_treeControls = new YTreeControls(m_tree);
    if (m_ancientY) {
        m_ancientYView = new AncientMatchesView(*m_ancientY);
        return column({m_yView, m_ancientYView, m_treeControls}, sectionSpacing);
    }
    return column({m_yView, m_treeControls}, sectionSpacing);
}

} // namespace sorvid
