#pragma once
// What the Big Y dataset card and its report view show of a dataset and a report, as plain functions that
// the tests call without a window: the birth year as typed, the figures of the figures mode, the match line,
// the cut of a long FILTER text, the cells of a check row, the checks worth listing and whether a person's
// folder mixes kits.
// Translated patterns come in as arguments, so the functions only fill them.

#include "engine/bigy/BigYReport.h"
#include "engine/foundation/DataFolderModel.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace sorvid::BigYViewRules {

/// Rows of the private check table and of the unconfirmed named checks; the rest is one "more" row.
constexpr std::size_t privateRowLimit = 200;
constexpr std::size_t namedRowLimit = 300;
/// A FILTER text of this many characters or more is cut to one less, followed by "…".
constexpr qsizetype filterCutLength = 13;

/// The birth year as typed: spaces and tabs at both ends removed, then a decimal whole number with an
/// optional sign and nothing else; nullopt for an empty text or anything else. No range check.
std::optional<std::int64_t> birthYear(const QString& typed);

/// The birth year as the explainer takes it; a typed number beyond the range of int is none (the explainer
/// would not show a calendar line for it anyway).
std::optional<int> explainerBirthYear(const QString& typed);

/// One tile of the figures mode: translation keys of its label and help (null: no help) and its value.
struct Figure {
    const char* labelKey;
    QString value;
    const char* helpKey = nullptr;

    bool operator==(const Figure&) const = default;
};

/// The tiles in order: callable bases, regions, the three VCF figures (together, on the presence of a VCF
/// file), the median depth and the reads on chrY (with their share of all mapped reads when that is 1 or
/// more). Counts are grouped for languageCode; the callable length is BigYExplainer::callableMillions with
/// " Mb", as the explanation writes it; the share always uses a point.
std::vector<Figure> figures(const BigYReport& report, const QString& languageCode);

/// "bigy.matchesInfo" filled with the match count and the haplogroups as "name (count)", largest count first;
/// nullopt when the report has no match.
std::optional<QString> matchesInfo(const BigYReport& report, const QString& pattern);

/// The FILTER cell: 13 characters or more are cut to the first 12 and "…".
QString filterCell(const QString& filter);

/// Where a checked variant lies against the BED regions of the dataset.
enum class RegionMark { unknown, inside, outside };

/// The texts of one row of a check table; "–" stands for what the check does not know. A negative depth
/// in the file is no depth.
struct CheckCells {
    QString variant; ///< the SNP name
    QString position; ///< grouped for the language
    QString change; ///< "ancestral→derived"
    RegionMark region = RegionMark::unknown; ///< unknown without a BED file
    QString genotype;
    QString depth;
    QString quality; ///< whole, with no separator
    QString filter; ///< as filterCell cuts it

    bool operator==(const CheckCells&) const = default;
};
CheckCells checkCells(const VariantCheck& check, const QString& languageCode);

/// The named checks that are not clearly confirmed (isClearlyConfirmed), in report order: the only named
/// checks a table lists.
std::vector<VariantCheck> unconfirmed(const std::vector<VariantCheck>& checks);

/// Whether the Y-DNA and region files of file's owner carry two or more different kit numbers, so that a
/// file without a dataset of its own cannot be given one.
bool mixesKits(const DNAFileSummary& file, const std::vector<DNAFileSummary>& files);

} // namespace sorvid::BigYViewRules
