#pragma once
// PDFReports: the HTML documents of the comparison report and the Big Y report, which ReportPDF prints.
// Each document is built by plain concatenation with its style sheet inline; every variable text that
// enters it (translated texts, names, table cells) is HTML-escaped, so a file called "<b>Müller & Co"
// prints as those characters. Texts are looked up in the language given; numbers are grouped in it.
// Plain functions without state.

#include "engine/bigy/BigYReport.h"
#include "engine/comparison/FileComparisonResult.h"
#include "engine/content/Localization.h"
#include "engine/foundation/DataFolderModel.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sorvid::PDFReports {

/// The Y-variant lists of a Big Y report print at most this many rows of problems.
constexpr std::size_t namedProblemRows = 300;
/// An autosomal comparison shows its X figures only from this many compared X markers.
constexpr std::int64_t xMarkersForFigures = 500;

/// The escaped text: & < > (and quotation marks) as entities.
QString escaped(const QString& text);

/// The start of a document: html, head with the UTF-8 meta element and the style sheet, body.
QString head();
/// The title as h1, then the creation line: its label in language, the date and time as the system's
/// locale writes them.
QString header(const QString& title, AppLanguage language);
/// A table with one header row and one row per entry; every cell escaped. No rows still gives the header.
QString table(const QStringList& headers, const std::vector<QStringList>& rows);
/// The two files: name, owner, kit number and reference build ("–" where absent).
QString files(const DNAFileSummary& a, const DNAFileSummary& b, AppLanguage language);

/// One paragraph for every file of files that ends in a record cut short: its name and the warning that its
/// summary shows, in language; empty when none does.
QString cutOffWarnings(const std::vector<const DNAFileSummary*>& files, AppLanguage language);

/// The comparison report of result for files a and b.
QString comparisonHTML(const FileComparisonResult& result, const DNAFileSummary& a, const DNAFileSummary& b,
                       AppLanguage language);

/// The Big Y report: a paragraph for each of its files that ends in a record cut short, haplogroup, the
/// explanation sections, key figures, private and named checks and the
/// match summary. includeNames lets the match section name the closest match; birthYear adds calendar years.
QString bigYHTML(const BigYReport& report, AppLanguage language, bool includeNames, std::optional<int> birthYear);

/// "Sorvid-Vergleich.pdf".
QString comparisonFileName();
/// "Sorvid-BigY-" followed by the kit number, or "Kit" without one, and ".pdf".
QString bigYFileName(const BigYReport& report);

} // namespace sorvid::PDFReports
