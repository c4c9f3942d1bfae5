#include "views/comparison/ComparisonPieces.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/FoldingGrid.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QLabel>

#include <algorithm>

namespace sorvid::ComparisonPieces {

using namespace kit;

std::vector<const IBDSegment*> byLength(const std::vector<IBDSegment>& segments)
{
    std::vector<const IBDSegment*> sorted;
    sorted.reserve(segments.size());
    for (const IBDSegment& segment : segments)
        sorted.push_back(&segment);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const IBDSegment* a, const IBDSegment* b) { return a->centiMorgan > b->centiMorgan; });
    return sorted;
}

QString grouped(std::int64_t value)
{
    return groupedNumber(value, rawValue(Localization::shared().language()));
}

QString fixed(const char* format, double value)
{
    return formatText(QString::fromLatin1(format), {value});
}

StatTile* tile(const QString& label, const QString& value, const std::optional<QString>& help)
{
    auto* statTile = new StatTile(label, value, help);
    statTile->fillRowHeight();
    return statTile;
}

QWidget* tileGrid(const std::vector<StatTile*>& tiles)
{
    auto* grid = new AdaptiveGrid(tileMinimumWidth, tileSpacing);
    grid->setWidgets(std::vector<QWidget*>(tiles.begin(), tiles.end()));
    return grid;
}

QWidget* captionLine(const QString& symbol, const QString& text, Tint tint)
{
    const auto colour = [tint] {
        return tint == Tint::secondary ? Theme::current().secondaryText() : Theme::current().tint(tint);
    };
    auto* icon = symbolLabel(symbol, colour, 12);
    auto* label = (new Label(text, TextStyle::caption))->wrap();
    if (tint == Tint::secondary)
        label->secondary();
    else
        label->tinted(tint);
    auto* line = row({aligned(icon, Qt::AlignTop), grow(label)}, 6);
    line->setAccessibleName(text);
    return line;
}

QWidget* segmentGrid(const QStringList& headers, const std::vector<std::optional<QString>>& headerHelp,
                     const std::vector<std::vector<Cell>>& rows)
{
    // In a narrow column the trailing columns (the rare alleles, the bands) fold below the figures.
    auto* grid = new FoldingGrid(tableColumnSpacing, tableRowSpacing);
    const Qt::Alignment trailing = Qt::AlignRight | Qt::AlignVCenter;
    std::vector<FoldingGrid::Cell> header;
    for (int c = 0; c < headers.size(); ++c) {
        // A header of two words takes two lines before it holds its column wider than its figures.
        auto* label = (new Label(headers[c], TextStyle::caption))->bold()->secondary()->wrap();
        label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        if (std::size_t(c) < headerHelp.size() && headerHelp[std::size_t(c)])
            setPlainToolTip(label, *headerHelp[std::size_t(c)]);
        header.push_back({label, trailing});
    }
    std::vector<std::vector<FoldingGrid::Cell>> table{std::move(header)};
    for (const std::vector<Cell>& row : rows) {
        std::vector<FoldingGrid::Cell> cells;
        for (const Cell& cell : row) {
            QWidget* widget = cell.widget;
            if (!widget) {
                auto* label = (new Label(cell.text, TextStyle::callout))->monospaced()->selectable();
                if (cell.bold)
                    label->bold();
                widget = label;
            }
            if (cell.help)
                setPlainToolTip(widget, *cell.help);
            cells.push_back({widget, trailing});
        }
        table.push_back(std::move(cells));
    }
    grid->setRows(std::move(table));
    return grid;
}

} // namespace sorvid::ComparisonPieces
