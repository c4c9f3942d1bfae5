#include "views/comparison/MatchComparisonView.h"

#include "engine/content/Localization.h"
#include "views/comparison/TextRowsTable.h"
#include "views/kit/Cards.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {

/// Points between two matches, as between the elements of a card.
constexpr int matchRowSpacing = 12;

} // namespace

MatchComparisonView::MatchComparisonView(MatchListComparison result, QWidget* parent)
    : QWidget(parent)
    , m_result(std::move(result))
    , m_column(vbox({}, 12))
{
    setLayout(m_column);
    onLanguageChanged(this, [this] { rebuild(); });
}

void MatchComparisonView::rebuild()
{
    clearLayout(m_column);
    m_cards = {list(t("cmp.match.new"), m_result.onlyB, Tint::green),
               list(t("cmp.match.gone"), m_result.onlyA, Tint::orange),
               list(t("cmp.match.common"), m_result.common, Tint::secondary)};
    for (CardBox* card : m_cards)
        m_column->addWidget(card);
}

CardBox* MatchComparisonView::list(const QString& title, const std::vector<MatchListComparison::Match>& matches,
                                   Tint tint)
{
    auto* card = new CardBox(title + QStringLiteral(" (") + QString::number(matches.size()) + u')',
                             QStringLiteral("person.3"), tint);
    if (matches.empty())
        return card;
    std::vector<QStringList> rows;
    rows.reserve(matches.size());
    for (const MatchListComparison::Match& match : matches)
        rows.push_back({match.name, match.haplogroup, match.distance, match.ancestor});
    const std::vector<TextColumn> columns{
        {.width = nameColumnWidth, .style = TextStyle::body, .bold = true, .wrap = true},
        {.width = haplogroupColumnWidth, .monospaced = true},
        {.width = distanceColumnWidth, .monospaced = true, .alignment = Qt::AlignCenter},
        {.style = TextStyle::caption, .secondary = true, .wrap = true},
    };
    auto* table = new TextRowsTable(columns, std::move(rows), matchRowSpacing, std::nullopt);
    table->setAccessibleName(card->title());
    card->setContent(table);
    return card;
}

} // namespace sorvid
