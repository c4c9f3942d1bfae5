#pragma once
// What the comparison views share: the order of segment rows, their number formats, a caption line with
// a symbol, figure tiles and the grid of a segment table. Plain helpers without state.

#include "engine/comparison/IBDSegment.h"
#include "views/kit/Theme.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace sorvid::kit {
class StatTile;
}

namespace sorvid::ComparisonPieces {

/// Points: figure tiles are at least this wide; grids keep this much room between their cells.
constexpr int tileMinimumWidth = 160;
constexpr int tileSpacing = 10;
constexpr int tableColumnSpacing = 18;
constexpr int tableRowSpacing = 4;

/// The segments by centiMorgans, largest first; equal lengths keep their order.
std::vector<const IBDSegment*> byLength(const std::vector<IBDSegment>& segments);
/// A whole number with the digit grouping of the current language.
QString grouped(std::int64_t value);
/// A fixed format such as "%.1f cM", always with a decimal point.
QString fixed(const char* format, double value);

/// A figure tile that takes the height of its row.
kit::StatTile* tile(const QString& label, const QString& value, const std::optional<QString>& help = std::nullopt);
/// Tiles in as many columns as fit, each at least tileMinimumWidth wide.
QWidget* tileGrid(const std::vector<kit::StatTile*>& tiles);
/// A caption line: the symbol and the text in tint (secondary for Tint::secondary), the text wrapping.
QWidget* captionLine(const QString& symbol, const QString& text, kit::Tint tint);

/// One cell of a segment table.
struct Cell {
    QString text;
    bool bold = false;
    QWidget* widget = nullptr; ///< shown instead of the text when set
    std::optional<QString> help;
};

/// A table of trailing-aligned columns whose texts can be selected: the header row in the caption font,
/// bold and secondary, the rows in the callout font with digits of equal width.
QWidget* segmentGrid(const QStringList& headers, const std::vector<std::optional<QString>>& headerHelp,
                     const std::vector<std::vector<Cell>>& rows);

} // namespace sorvid::ComparisonPieces
