#include "views/comparison/VariantComparisonView.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/comparison/TextRowsTable.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/PairLayout.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

#include <algorithm>

namespace sorvid {

using namespace kit;

namespace {

/// Points: the narrowest column of the figure grid.
constexpr int figureColumnWidth = 160;
constexpr int figureSpacing = 10;
/// Points between the rows of a variant list.
constexpr int listRowSpacing = 3;

QString grouped(std::int64_t value)
{
    return groupedNumber(value, rawValue(Localization::shared().language()));
}

QString key(std::string_view k)
{
    return QString::fromUtf8(k.data(), qsizetype(k.size()));
}

StatTile* figure(std::string_view label, std::int64_t value, std::optional<QString> help = std::nullopt)
{
    auto* tile = new StatTile(t(key(label)), grouped(value), help);
    tile->fillRowHeight();
    return tile;
}

/// Whether placement lies on the root path of other.
bool onPathOf(const YHaplogroupResult& placement, const YHaplogroupResult& other)
{
    if (placement.treeSource != other.treeSource)
        return false;
    return std::any_of(other.path.begin(), other.path.end(), [&](const YPathStep& step) {
        return placement.node ? step.index == *placement.node : step.name == placement.haplogroup;
    });
}

QWidget* haplogroupColumn(int fileNumber, const QString& haplogroup)
{
    return column({(new Label(formatText(t("compare.fileN"), {std::int64_t(fileNumber)}), TextStyle::caption))->bold(),
                   (new Label(haplogroup, TextStyle::title2))->bold()->selectable()},
                  4);
}

} // namespace

VariantComparisonView::VariantComparisonView(VariantSetComparison result, QWidget* parent)
    : QWidget(parent)
    , m_result(std::move(result))
    , m_column(vbox({}, 16))
{
    setLayout(m_column);
    onLanguageChanged(this, [this] { rebuild(); });
}

std::optional<std::string_view> VariantComparisonView::haplogroupNoteKey(const VariantSetComparison& result)
{
    if (!result.haplogroupA || !result.haplogroupB)
        return std::nullopt;
    const YHaplogroupResult& a = *result.haplogroupA;
    const YHaplogroupResult& b = *result.haplogroupB;
    if (a.haplogroup == b.haplogroup)
        return "cmp.y.sameHg";
    // One man placed below the other on the same line: the lines have not split, one list only tests
    // deeper branches.
    if (onPathOf(a, b) || onPathOf(b, a))
        return std::nullopt;
    return "cmp.y.differentHg";
}

QStringList VariantComparisonView::rowTexts(const VariantSetComparison::Entry& entry)
{
    return {entry.name.value_or(QStringLiteral("—")), grouped(entry.position), entry.derived};
}

void VariantComparisonView::rebuild()
{
    clearLayout(m_column);
    m_listCards.clear();
    m_resultCard = new CardBox(t("compare.result"), QStringLiteral("arrow.down.right.and.arrow.up.left"), Tint::blue,
                               resultContent());
    auto* first = variantList(t("cmp.y.onlyA"), m_result.onlyA);
    auto* second = variantList(t("cmp.y.onlyB"), m_result.onlyB);
    m_listCards = {first, second};
    auto* lists = new QWidget;
    lists->setObjectName(QStringLiteral("variantLists"));
    lists->setLayout(new PairLayout(first, second, 12));
    addItems(m_column, {m_resultCard, lists});
}

QWidget* VariantComparisonView::resultContent()
{
    auto* figures = new AdaptiveGrid(figureColumnWidth, figureSpacing);
    std::vector<QWidget*> tiles{figure("cmp.y.countA", m_result.countA), figure("cmp.y.countB", m_result.countB),
                                figure("cmp.y.shared", m_result.shared),
                                figure("cmp.y.onlyA", std::int64_t(m_result.onlyA.size())),
                                figure("cmp.y.onlyB", std::int64_t(m_result.onlyB.size()))};
    if (m_result.byName)
        tiles.push_back(figure("cmp.y.untested", m_result.testedOnlyInOne, t("cmp.y.untested.help")));
    figures->setWidgets(tiles);

    auto* content = vbox({figures}, 12);
    if (m_result.byName)
        content->addWidget((new Label(t("cmp.y.byName"), TextStyle::caption))->secondary()->wrap());
    if (!m_result.sameFileTypes)
        content->addWidget(
            row({aligned(symbolLabel(
                             QStringLiteral("info.circle"), [] { return Theme::current().tint(Tint::orange); }, 14),
                         Qt::AlignTop),
                 grow((new Label(t("cmp.y.differentTypes"), TextStyle::caption))->tinted(Tint::orange)->wrap())},
                6));
    if (m_result.haplogroupA && m_result.haplogroupB) {
        content->addWidget(
            row({aligned(haplogroupColumn(1, m_result.haplogroupA->haplogroup), Qt::AlignTop),
                 aligned(haplogroupColumn(2, m_result.haplogroupB->haplogroup), Qt::AlignTop), stretch()},
                20));
        if (const auto note = haplogroupNoteKey(m_result))
            content->addWidget((new Label(t(*note), TextStyle::callout))->wrap());
    }
    auto* host = new QWidget;
    host->setLayout(content);
    return host;
}

CardBox* VariantComparisonView::variantList(const QString& title,
                                            const std::vector<VariantSetComparison::Entry>& entries)
{
    std::vector<QStringList> rows;
    const std::size_t shown = std::min(entries.size(), shownEntries);
    rows.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i)
        rows.push_back(rowTexts(entries[i]));
    const std::vector<TextColumn> columns{
        {.width = nameColumnWidth, .bold = true},
        {.fitContents = true, .monospaced = true},
        {.monospaced = true, .secondary = true},
    };
    auto* card = new CardBox(title + QStringLiteral(" (") + QString::number(entries.size()) + u')',
                             QStringLiteral("list.bullet"), Tint::blue);
    if (!rows.empty()) {
        auto* table = new TextRowsTable(columns, std::move(rows), listRowSpacing, listMaximumHeight);
        table->setAccessibleName(card->title());
        card->setContent(table);
    }
    return card;
}

} // namespace sorvid
