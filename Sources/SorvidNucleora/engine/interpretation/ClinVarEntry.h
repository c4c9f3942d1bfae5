#pragma once
// ClinVarEntry is one ClinVar record reduced to what the medical report needs: a single-nucleotide
// variant at one 1-based position of one reference build, with its identifiers, clinical significance,
// review status, genes and conditions. Entries come from a line of the published ClinVar VCF, from a
// line of the store's own main table, or from a record of the compact table of uncertain and benign
// records (ClinVarOtherTable). Texts are UTF-8; invalid bytes of a file are repaired, never kept.

#include <QUrl>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvid {

/// The chromosome number of the mitochondrial genome in ClinVar keys (1 to 22, X = 23 as elsewhere).
inline constexpr std::int64_t clinVarMitochondrion = 26;

/// The position key (chromosome << 32) + position, or none when either is negative, the chromosome does
/// not fit 31 bits, or the position reaches 2^32 (it would run into the next chromosome's keys).
std::optional<std::uint64_t> clinVarKey(std::int64_t chromosome, std::int64_t position);

struct ClinVarEntry {
    /// In the order the findings are sorted and listed; the raw values are stable.
    enum class Category : std::uint8_t {
        pathogenic = 0,
        riskFactor = 1,
        drugResponse = 2,
        protective = 3,
        conflicting = 4,
        uncertain = 5,
        benign = 6,
        other = 7,
    };

    std::int64_t chromosome = 0; ///< 1 to 22, X 23, mitochondrion 26
    std::int64_t position = 0; ///< 1-based, in the build of the file the entry came from
    char ref = 'N'; ///< upper-case A, C, G or T
    char alt = 'N';
    std::string variationID; ///< the VCF ID column: ClinVar's variation number
    std::string rsID; ///< dbSNP number without "rs"; empty when there is none
    std::string significance; ///< as ClinVar states it, every "_" turned into a blank
    std::string reviewStatus; ///< exactly as ClinVar writes it, underscores included; may be empty
    std::string gene; ///< gene symbols joined by ", "; may be empty
    std::string condition; ///< condition names joined by "; ", or "—" when there is none

    bool operator==(const ClinVarEntry&) const = default;

    /// Decided from significance on every call.
    Category category() const;

    /// The entry as one line of the main table, without a line feed: the ten fields in declaration order
    /// joined by tabs (chromosome and position in decimal, the bases as one character each), every tab
    /// inside a field turned into a blank.
    std::string tsv() const;

    /// The SNPedia page of the rs number (its text percent-encoded), or none when rsID is empty.
    std::optional<QUrl> snpediaURL() const;

    /// ClinVar's page of the variation, "/clinvar/variation/" + the id (percent-encoded) + "/", or none
    /// when variationID is empty.
    std::optional<QUrl> variationURL() const;

    /// The entry of one ClinVar VCF line (without its line feed), or none when the line is a header,
    /// not a single-nucleotide record on 1 to 22, X or MT, has no CLNSIG, or has a position of 2^32 or
    /// more. Never throws.
    static std::optional<ClinVarEntry> parseAny(std::string_view vcfLine);

    /// Reads one main-table line back: at least ten tab-separated fields (more are ignored), the first two
    /// decimal integers, the third and fourth non-empty (their first bytes are the bases).
    static std::optional<ClinVarEntry> fromTsv(std::string_view line);

    /// Review stars 0 to 4 of a review status, by exact comparison of the whole text.
    static int stars(std::string_view reviewStatus);

    /// Reads a VCF line into entry, reusing its texts' storage, so that a reader of millions of lines
    /// allocates nothing per line. Without withCondition the condition is left as it was (the compact
    /// table does not keep it). Returns false, leaving entry in an unspecified state, where parseAny
    /// gives none.
    static bool parseInto(std::string_view vcfLine, ClinVarEntry& entry, bool withCondition);
};

namespace ClinVarCategories {

inline constexpr std::array<ClinVarEntry::Category, 8> all{
    ClinVarEntry::Category::pathogenic, ClinVarEntry::Category::riskFactor,  ClinVarEntry::Category::drugResponse,
    ClinVarEntry::Category::protective, ClinVarEntry::Category::conflicting, ClinVarEntry::Category::uncertain,
    ClinVarEntry::Category::benign,     ClinVarEntry::Category::other,
};

inline int rawValue(ClinVarEntry::Category category)
{
    return int(category);
}

/// 0 to 7; none for any other number.
std::optional<ClinVarEntry::Category> fromRaw(int raw);

/// The categories a findings list shows before the user changes its filter: pathogenic, risk factor,
/// drug response and protective.
bool defaultShown(ClinVarEntry::Category category);

/// The category of a significance text, with blanks and underscores read alike and letters compared
/// without case. "association_not_found" is no association: it counts as other.
ClinVarEntry::Category of(std::string_view significance);

} // namespace ClinVarCategories

} // namespace sorvid
