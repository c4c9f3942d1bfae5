#include "views/genealogy/TreeCheckCard.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/genealogy/GedcomModel.h"
#include "state/genealogy/PersonProfileStore.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QGridLayout>
#include <QProgressBar>
#include <QPushButton>

namespace sorvid {

namespace {

constexpr int columnSpacing = 14;
constexpr int rowSpacing = 2;
/// The space between two pairs.
constexpr int pairSpacing = 8;
constexpr int busyWidth = 60;
const QString noValue = QStringLiteral("\u2014");

/// A check needs a pair: two people linked to the tree.
bool enoughToCheck(const std::vector<TreeCheck::LinkedPerson>& people)
{
    return people.size() >= 2;
}

std::vector<std::pair<QString, QString>> linkPairs(const std::vector<TreeCheck::LinkedPerson>& people)
{
    std::vector<std::pair<QString, QString>> pairs;
    for (const auto& person : people)
        pairs.emplace_back(person.owner, person.gedcomID);
    return pairs;
}

/// The measured cell: the value with the verdict's symbol, colour and tool tip.
QWidget* measuredCell(double measured, const ExpectedSharing::Range& expected)
{
    const TreeCheck::Verdict verdict = TreeCheck::rate(measured, expected);
    const bool fits = verdict == TreeCheck::Verdict::fits;
    const kit::Tint tint = fits ? kit::Tint::green : kit::Tint::orange;
    const QString symbol =
        fits ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.triangle.fill");
    const int size = QFontMetrics(kit::Theme::current().font(kit::TextStyle::body)).height();
    auto* icon = kit::symbolLabel(
        symbol, [tint] { return kit::Theme::current().tint(tint); }, size);
    auto* value = new kit::Label(formatText(QStringLiteral("%.0f cM"), {measured}), kit::TextStyle::body);
    value->monospaced()->tinted(tint);
    auto* cell = kit::row({icon, value, kit::stretch()}, 4);
    const QString tip = t(TreeCheck::verdictKey(verdict));
    kit::setPlainToolTip(cell, tip);
    cell->setAccessibleDescription(tip);
    cell->setProperty("verdictTip", tip);
    return cell;
}

} // namespace

TreeCheckCard::TreeCheckCard(DNAFileAnalyzer& analyzer, std::function<QStringList()> owners, GedcomModel& model,
                             PersonProfileStore& profiles, QWidget* parent)
    : QWidget(parent)
    , m_analyzer(analyzer)
    , m_owners(std::move(owners))
    , m_model(model)
    , m_profiles(profiles)
    , m_chains(ComparisonEngine::installedChains())
    , m_maps(ComparisonEngine::installedMaps())
    , m_explain(new kit::Label({}, kit::TextStyle::callout))
    , m_hint(new kit::Label({}, kit::TextStyle::body))
    , m_run(kit::translatedButton("tree.check.run"))
    , m_busy(new QProgressBar)
    , m_grid(new QWidget)
{
    m_explain->wrap();
    m_hint->secondary()->wrap();
    m_hint->setObjectName(QStringLiteral("treeCheckHint"));
    m_run->setObjectName(QStringLiteral("treeCheckRun"));
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(busyWidth);
    m_busy->setMaximumHeight(8);
    auto* grid = new QGridLayout(m_grid);
    grid->setContentsMargins({});
    grid->setHorizontalSpacing(columnSpacing);
    grid->setVerticalSpacing(rowSpacing);
    m_runRow = kit::row({m_run, m_busy, kit::stretch()}, 8);

    auto* content = kit::column({m_explain, m_hint, m_runRow, m_grid}, 10);
    m_card = new kit::CardBox(QString(), QStringLiteral("checkmark.rectangle.stack"), kit::Tint::green, content);
    setLayout(kit::vbox({m_card}, 0));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    connect(m_run, &QPushButton::clicked, this, &TreeCheckCard::run);
    connect(&m_model, &GedcomModel::changed, this, [this] {
        if (m_model.tree() != m_checkedTree)
            linksMayHaveChanged();
        refresh();
    });
    connect(&m_profiles, &PersonProfileStore::changed, this, [this] {
        linksMayHaveChanged();
        refresh();
        refreshRows(); // a name may have changed
    });
    connect(&m_analyzer, &DNAFileAnalyzer::overviewChanged, this, &TreeCheckCard::refresh);
    kit::onLanguageChanged(this, [this] {
        m_card->setTitle(t("tree.check.title"));
        m_explain->setText(t("tree.check.explain"));
        m_hint->setText(t("tree.check.needTwo"));
        refresh();
        refreshRows();
    });
}

void TreeCheckCard::setProviders(ComparisonEngine::ChainProvider chains, ComparisonEngine::MapProvider maps)
{
    m_chains = std::move(chains);
    m_maps = std::move(maps);
}

std::vector<TreeCheck::LinkedPerson> TreeCheckCard::linked() const
{
    std::vector<TreeCheck::LinkedPerson> people;
    for (const QString& owner : m_owners())
        people.push_back({owner, m_profiles.profile(owner).gedcomID});
    return TreeCheck::linkedPeople(people);
}

void TreeCheckCard::linksMayHaveChanged()
{
    if (m_rows.empty() && !m_task.running())
        return;
    if (m_model.tree() == m_checkedTree && linkPairs(linked()) == m_checkedLinks)
        return;
    m_task.cancel();
    m_rows.clear();
    m_checkedTree.reset();
    m_checkedLinks.clear();
    refreshRows();
}

void TreeCheckCard::run()
{
    const std::shared_ptr<const GedcomTree> tree = m_model.tree();
    const std::vector<TreeCheck::LinkedPerson> people = linked();
    if (!tree || !enoughToCheck(people) || m_task.running())
        return;
    m_checkedTree = tree;
    m_checkedLinks = linkPairs(people);
    std::vector<TreeCheck::Row> rows = TreeCheck::pairs(*tree, people);
    m_task.start(
        [rows = std::move(rows), files = m_analyzer.overview().files, chains = m_chains, maps = m_maps,
         loader = m_loader](const Progress&) mutable {
            TreeCheck::measure(rows, files, loader, chains, maps);
            return rows;
        },
        [this](const Outcome<std::vector<TreeCheck::Row>>& outcome) {
            if (outcome.ok())
                m_rows = outcome.value();
            refresh();
            refreshRows();
        });
    refresh();
}

void TreeCheckCard::refresh()
{
    const bool haveTree = m_model.tree() != nullptr;
    setVisible(haveTree);
    const bool enough = enoughToCheck(linked());
    m_hint->setVisible(!enough);
    m_runRow->setVisible(enough);
    m_grid->setVisible(enough);
    m_run->setEnabled(!m_task.running());
    m_busy->setVisible(m_task.running());
}

void TreeCheckCard::refreshRows()
{
    auto* grid = static_cast<QGridLayout*>(m_grid->layout());
    kit::clearLayout(grid);
    int line = 0;
    for (const TreeCheck::Row& row : m_rows) {
        // The relationship stands on a line of its own below the pair, across the row, so that the grid
        // fits the narrowest window in every language. People are named as the persons list and the family
        // report name them; two long names are shortened in the middle, whole in the tool tip, rather than
        // widen the window.
        auto* pair = new kit::Label(m_profiles.profile(row.a).displayName + QStringLiteral(" \u2194 ")
                                        + m_profiles.profile(row.b).displayName,
                                    kit::TextStyle::body);
        pair->bold()->elide(Qt::ElideMiddle);
        auto* relation = new kit::Label(relationshipName(row.relationship), kit::TextStyle::callout);
        relation->secondary();
        auto* expected = new kit::Label(formatText(QStringLiteral("%.0f cM (%.0f\u2013%.0f)"),
                                                   {row.expected.average, row.expected.low, row.expected.high}),
                                        kit::TextStyle::body);
        expected->monospaced()->secondary();
        QWidget* measured = nullptr;
        if (row.measured) {
            measured = measuredCell(*row.measured, row.expected);
        } else {
            auto* none = new kit::Label(noValue, kit::TextStyle::body);
            none->secondary();
            measured = none;
        }
        grid->addWidget(pair, line, 0, Qt::AlignLeading | Qt::AlignVCenter);
        grid->addWidget(expected, line, 1, Qt::AlignLeading | Qt::AlignVCenter);
        grid->addWidget(measured, line, 2, Qt::AlignLeading | Qt::AlignVCenter);
        grid->addWidget(relation, line + 1, 0, 1, 3, Qt::AlignLeading | Qt::AlignTop);
        grid->setRowMinimumHeight(line + 2, pairSpacing);
        line += 3;
    }
    grid->setColumnStretch(0, 1);
}

QList<QStringList> TreeCheckCard::cellTexts() const
{
    QList<QStringList> texts;
    auto* grid = static_cast<QGridLayout*>(m_grid->layout());
    const auto textAt = [grid](int line, int column) {
        QLayoutItem* item = grid->itemAtPosition(line, column);
        QWidget* widget = item ? item->widget() : nullptr;
        if (auto* label = qobject_cast<kit::Label*>(widget))
            return label->text();
        auto* inner = widget ? widget->findChild<kit::Label*>() : nullptr;
        return inner ? inner->text() : QString();
    };
    for (int line = 0; line + 1 < grid->rowCount(); line += 3)
        if (grid->itemAtPosition(line, 0))
            texts << QStringList{textAt(line, 0), textAt(line + 1, 0), textAt(line, 1), textAt(line, 2)};
    return texts;
}

QStringList TreeCheckCard::verdictTips() const
{
    QStringList tips;
    auto* grid = static_cast<QGridLayout*>(m_grid->layout());
    for (int line = 0; line + 1 < grid->rowCount(); line += 3)
        if (QLayoutItem* item = grid->itemAtPosition(line, 2); item && item->widget())
            tips << item->widget()->property("verdictTip").toString();
    return tips;
}

QString TreeCheckCard::hintText() const
{
    return m_hint->isVisibleTo(this) ? m_hint->text() : QString();
}

} // namespace sorvid
