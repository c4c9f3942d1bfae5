#include "views/haplogroups/YSTRComparisonView.h"

#include "engine/content/Glossary.h"
#include "engine/content/Localization.h"
#include "state/haplogroups/YSTRRules.h"
#include "views/kit/Cards.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {

/// Points: every figure tile is as wide as the others, so that the figures of all cards line up; in a pane
/// too narrow for three of them they narrow alike, down to this least width, and their labels wrap.
constexpr int tileWidth = 190;
constexpr int narrowestTileWidth = 96;

StatTile* tile(const QString& label, const QString& value, const std::optional<QString>& help = std::nullopt)
{
    auto* statTile = new StatTile(label, value, help);
    statTile->setMinimumWidth(narrowestTileWidth);
    statTile->setMaximumWidth(tileWidth);
    // The tiles of a row take the height of the tallest, whose label may wrap.
    statTile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return statTile;
}

} // namespace

YSTRComparisonView::YSTRComparisonView(YSTRComparison result, QWidget* parent)
    : QWidget(parent)
    , m_result(std::move(result))
    , m_column(vbox({}, 14))
{
    setLayout(m_column);
    onLanguageChanged(this, [this] { rebuild(); });
}

void YSTRComparisonView::rebuild()
{
    clearLayout(m_column);
    m_cards.clear();
    for (const YSTRComparisonEntry& entry : YSTRRules::shown(m_result)) {
        const Tint tint = YSTRRules::isRelated(entry) ? Tint::green : Tint::secondary;
        auto* card =
            new CardBox(YSTRRules::entryTitle(entry, t("compare.result")), QStringLiteral("person.fill"), tint);
        card->setContent(entryContent(entry));
        m_column->addWidget(card);
        m_cards.push_back(card);
    }
}

QWidget* YSTRComparisonView::entryContent(const YSTRComparisonEntry& entry)
{
    auto* tiles = hbox({}, 12);
    // Each tile grows up to its full width; what is left of the row stays empty at its end.
    tiles->addWidget(tile(t("ystr.gd"), QString::number(entry.distance),
                          Glossary::explanation(QStringLiteral("geneticdistance"), Localization::shared().language())),
                     1);
    tiles->addWidget(tile(t("ystr.compared"), QString::number(entry.compared)), 1);
    if (entry.profile.haplogroup)
        tiles->addWidget(tile(t("hg.y.title"), *entry.profile.haplogroup), 1);
    tiles->addStretch(0);
    auto* rating = (new Label(t(entry.relationshipKey()), TextStyle::callout))->wrap();
    auto* content = column({tiles, rating}, 10);
    if (!entry.differences.empty()) {
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(6, 6, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const YSTRDifference& difference : entry.differences)
            flow->addWidget(new TagChip(YSTRRules::differenceText(difference), Tint::orange));
        content->layout()->addWidget(chips);
    }
    return content;
}

} // namespace sorvid
