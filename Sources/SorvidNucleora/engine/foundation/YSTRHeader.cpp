#include "engine/foundation/YSTRHeader.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace sorvid::YSTRParser {

namespace {

// A table of Y-STR results names one column per marker; more than this many marker columns make it one.
constexpr int minimumMarkerColumnsExclusive = 4;

constexpr std::array<const char*, 8> markerPrefixes{"DYS", "DYF", "FTY", "CDY", "YCAII", "Y-GATA", "Y-GGAAT", "YGATA"};

bool namesMarker(QString column)
{
    column.remove(QLatin1Char(' '));
    column.remove(QChar(0x00A0)); // a no-break space from a spreadsheet counts as a blank
    column = column.toUpper();
    for (const char* prefix : markerPrefixes)
        if (column.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

} // namespace

bool looksLikeSTRHeader(const QString& headerLine)
{
    QString line = headerLine;
    line.remove(QLatin1Char('"'));
    static const QRegularExpression separators(QStringLiteral("[,\\t;]"));
    int markers = 0;
    for (const QString& column : line.split(separators, Qt::SkipEmptyParts))
        if (namesMarker(column) && ++markers > minimumMarkerColumnsExclusive)
            return true;
    return false;
}

} // namespace sorvid::YSTRParser
