#include "engine/foundation/YSTRHeader.h"

#include <QStringList>

#include <array>

namespace sorvid::YSTRParser {

namespace {

// A table of Y-STR results names one column per marker; more than this many marker columns make it one.
constexpr int minimumMarkerColumnsExclusive = 4;

constexpr std::array<const char*, 8> markerPrefixes{"DYS", "DYF", "FTY", "CDY", "YCAII", "Y-GATA", "Y-GGAAT", "YGATA"};

} // namespace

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

bool looksLikeSTRHeader(const QString& headerLine)
{
    QString line = headerLine;
    line.remove(QLatin1Char('"'));
    int markers = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool separator = i == line.size() || line.at(i) == QLatin1Char(',') || line.at(i) == QLatin1Char('\t')
                            || line.at(i) == QLatin1Char(';');
        if (!separator)
            continue;
        if (i > start && namesMarker(line.mid(start, i - start)) && ++markers > minimumMarkerColumnsExclusive)
            return true;
        start = i + 1;
    }
    return false;
}

} // namespace sorvid::YSTRParser
