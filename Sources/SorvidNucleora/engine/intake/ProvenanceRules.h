#pragma once
// The steps of the provenance detection that its two source files share: the texts the rules write, the
// line splitting, and the content rules over a file's first 64 KiB. Internal to ProvenanceDetector.

#include "engine/foundation/DataFolderModel.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace sorvid::ProvenanceDetector::detail {

inline const QString ftdnaProvider = QStringLiteral("FamilyTreeDNA (FTDNA)");
inline const QString familyFinderProduct = QStringLiteral("Family Finder (autosomal)");
inline const QString ySNPProduct = QStringLiteral("Y-SNP-Ergebnisse");

/// The lines of text, split at LF, VT, FF, CR, CR LF (one break), U+0085, U+2028 and U+2029; empty lines
/// are dropped, the order kept.
QStringList splitLines(const QString& text);

/// The lines of splitLines without those that begin with "#", "track" or "browser".
QStringList dataLines(const QString& text);

/// pattern compiled as match() compiles it (case-insensitive), for matching many lines with one compilation.
QRegularExpression caseInsensitive(const QString& pattern);

/// match() with a compiled pattern: the groups of the first match (the whole match without groups), or
/// nullopt; an invalid pattern matches nothing.
std::optional<QStringList> captures(const QRegularExpression& expression, const QString& text);

/// text split at blanks and tabs, empty pieces dropped.
QStringList splitAtBlanks(const QString& text);

/// The content rules: comment header (vendor, date, build), table header row, FASTA header, VCF header.
/// text is the file's prefix as prefixText gives it, ext the lower-cased extension.
void applyContent(const QString& text, const QString& ext, FileProvenance& provenance);

} // namespace sorvid::ProvenanceDetector::detail
