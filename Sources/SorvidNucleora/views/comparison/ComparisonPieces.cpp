#include "views/comparison/ComparisonPieces.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QGridLayout>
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
    auto* host = new QWidget;
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(tableColumnSpacing);
    grid->setVerticalSpacing(tableRowSpacing);
    const Qt::Alignment trailing = Qt::AlignRight | Qt::AlignVCenter;
    for (int c = 0; c < headers.size(); ++c) {
        // A header of two words takes two lines before it holds its column wider than its figures.
        auto* header = (new Label(headers[c], TextStyle::caption))->bold()->secondary()->wrap();
        header->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        if (std::size_t(c) < headerHelp.size() && headerHelp[std::size_t(c)])
            setPlainToolTip(header, *headerHelp[std::size_t(c)]);
        grid->addWidget(header, 0, c, trailing);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const Cell& cell = rows[r][c];
            QWidget* widget = cell.widget;
            if (!widget) {
                auto* label = (new Label(cell.text, TextStyle::callout))->monospaced()->selectable();
                if (cell.bold)
                    label->bold();
                widget = label;
            }
            if (cell.help)
                setPlainToolTip(widget, *cell.help);
            grid->addWidget(widget, int(r) + 1, int(c), trailing);
        }
    }
    // The columns keep to their contents at the leading side.
    grid->setColumnStretch(int(headers.size()), 1);
    return host;
}

} // namespace sorvid::ComparisonPieces
