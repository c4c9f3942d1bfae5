#include "views/comparison/RegionComparisonView.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {

constexpr int figureColumnWidth = 160;
constexpr int figureSpacing = 10;
constexpr double basesPerMegabase = 1'000'000.0;

} // namespace

RegionComparisonView::RegionComparisonView(RegionComparison result, QWidget* parent)
    : QWidget(parent)
    , m_result(result)
    , m_column(vbox({}, 0))
{
    setLayout(m_column);
    onLanguageChanged(this, [this] { rebuild(); });
}

QString RegionComparisonView::megabases(std::int64_t bases)
{
    return formatText(QStringLiteral("%.2f Mb"), {double(bases) / basesPerMegabase});
}

QString RegionComparisonView::overlapText(const RegionComparison& result)
{
    return formatText(QStringLiteral("%.1f %%"), {result.jaccard() * 100.0});
}

void RegionComparisonView::rebuild()
{
    clearLayout(m_column);
    std::vector<QWidget*> tiles{
        new StatTile(formatText(t("cmp.bed.length"), {std::int64_t(1)}), megabases(m_result.lengthA)),
        new StatTile(formatText(t("cmp.bed.length"), {std::int64_t(2)}), megabases(m_result.lengthB)),
        new StatTile(t("cmp.bed.both"), megabases(m_result.intersection)),
        new StatTile(t("cmp.bed.jaccard"), overlapText(m_result)),
    };
    for (QWidget* tile : tiles)
        static_cast<StatTile*>(tile)->fillRowHeight();
    auto* figures = new AdaptiveGrid(figureColumnWidth, figureSpacing);
    figures->setWidgets(tiles);
    m_card = new CardBox(t("compare.result"), QStringLiteral("rectangle.split.3x1"), Tint::blue, figures);
    m_column->addWidget(m_card);
}

} // namespace sorvid
