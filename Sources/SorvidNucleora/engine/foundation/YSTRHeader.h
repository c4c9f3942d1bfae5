#pragma once
// The Y-STR header test shared by the scanner's kind detection and the provenance rules.

#include <QString>

namespace sorvid::YSTRParser {

/// True when more than four columns of the header line name Y-STR markers (DYS, DYF, FTY, CDY, YCAII,
/// Y-GATA, Y-GGAAT, YGATA), after removing quotes and splitting at commas, tabs and semicolons.
bool looksLikeSTRHeader(const QString& headerLine);

/// Whether one cell names a Y-STR marker: after upper-casing and removing blanks it begins with one of the
/// marker prefixes above.
bool namesMarker(QString cell);

} // namespace sorvid::YSTRParser
