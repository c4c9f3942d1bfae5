#pragma once
// VariantSetComparison: which Y mutations in the derived state two men share, which only one of them
// carries, and the Y haplogroup of each file that is an SNP name list.
//
// ComparisonEngine::compareVariants compares two files of the yVariants category. Two SNP name lists are
// compared by name (an SNP only counts as a difference when the other list tested it negative); any other
// pair by derived variants keyed by position and normalised alleles, read from a VCF (chromosome Y, PASS,
// complete, homozygous non-reference calls) or from a table with position, derived and ancestral columns.
// Positions are 1-based positions on chromosome Y. Stateless; runs on the caller's job.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/SimpleCSV.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "platform/tasks/Cancellation.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace sorvid {

struct VariantSetComparison {
    struct Entry {
        std::int64_t position = 0; ///< 1-based on chromosome Y after normalisation; 0 in name mode
        std::optional<QString> name; ///< none for variants read from a VCF
        /// The normalised derived allele; in name mode "+ / −" (only in A) or "− / +" (only in B).
        QString derived;

        /// The position in decimal, "|", the name (empty when none), "|", the derived text.
        QString id() const;
        bool operator==(const Entry&) const = default;
    };

    std::int64_t countA = 0; ///< positive names of A, or distinct variant keys of A
    std::int64_t countB = 0;
    std::int64_t shared = 0; ///< positive in both, or keys in both
    std::vector<Entry> onlyA;
    std::vector<Entry> onlyB;
    std::optional<YHaplogroupResult> haplogroupA; ///< only for an SNP name list
    std::optional<YHaplogroupResult> haplogroupB;
    bool sameFileTypes = true; ///< always true in name mode
    bool byName = false;
    std::int64_t testedOnlyInOne = 0; ///< name mode: positive in one list, not tested in the other

    bool operator==(const VariantSetComparison&) const = default;
};

namespace ComparisonEngine {

/// The key of one derived variant. Alleles are upper-cased; when both consist of A, C, G, T and N only,
/// a common last base and then a common first base are trimmed while both keep at least one, the
/// position moving on with every first base trimmed. So ref CAGT / alt CGT at 500 is 500 CA / C.
struct VariantKey {
    VariantKey(std::int64_t position, const QString& reference, const QString& alternative);

    std::int64_t position = 0;
    QString reference;
    QString alternative;

    bool operator==(const VariantKey&) const = default;
    bool operator<(const VariantKey& other) const;
};

/// The most derived Y variants a VCF may give, as many rows as a table of variants may hold: each is kept
/// with its texts, some 200 bytes, so that a VCF of tiny Y lines would otherwise keep several times its size.
constexpr std::int64_t largestVCFVariants = TableLimits{}.largestRows;

/// The derived variants of one file, by key; a later record with a key already present replaces the
/// entry. A file without the needed columns, or a VCF without usable Y records, gives none. Throws what
/// the VCF reader and the simple CSV reader throw, and FileStreamingError::invalidFormat for a VCF of more
/// than largestVariants derived variants.
std::map<VariantKey, VariantSetComparison::Entry> derivedVariants(const DNAFileSummary& file,
                                                                  std::int64_t largestVariants = largestVCFVariants);

/// Compares A (the base) with B, A read first. Progress: 0.4, 0.8 and 1.0 by name; 0.45, 0.9 and 1.0 by
/// position. Throws FileStreamingError::invalidFormat with the text of "compare.variantBuildMismatch"
/// before reading anything when the position mode would pair two different known builds; passes the
/// readers' errors on. Errors while placing a file on the Y tree only leave its haplogroup out.
VariantSetComparison compareVariants(const DNAFileSummary& a, const DNAFileSummary& b, const ProgressFn& progress);

} // namespace ComparisonEngine

} // namespace sorvid
