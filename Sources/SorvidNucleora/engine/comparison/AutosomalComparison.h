#pragma once
// AutosomalComparison: the result of comparing two people's autosomal raw data, with the relationship
// estimate read from it. A plain value; segments are in the build of file A (of file B's build when the
// caller swapped the files), ordered by chromosome and position.

#include "engine/comparison/IBDSegment.h"
#include "engine/coordinates/GenomeBuild.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvid {

enum class InferredSex { male, female, unknown };

/// "male", "female", "unknown".
QString rawValue(InferredSex sex);
/// Exactly one of the raw values; none for any other text.
std::optional<InferredSex> inferredSexFromRaw(const QString& raw);

/// How the markers of the two files were paired.
enum class MarkerPairing { position, liftover, name, wholeGenomeVCF };

/// "position", "liftover", "name", "wholeGenomeVCF".
QString rawValue(MarkerPairing pairing);

struct AutosomalComparison {
    std::int64_t snpsA = 0; ///< autosomal markers of file A as paired
    std::int64_t snpsB = 0; ///< the same of file B, before any lift-over
    std::int64_t overlap = 0; ///< autosomal pairs classified: ibs0 + ibs1 + ibs2
    std::int64_t ibs0 = 0; ///< opposite homozygotes, no allele shared
    std::int64_t ibs1 = 0; ///< one allele shared
    std::int64_t ibs2 = 0; ///< identical genotypes
    MarkerPairing matchedBy = MarkerPairing::position;
    std::vector<IBDSegment> halfIdentical; ///< autosomal segments sharing at least one allele throughout
    std::vector<IBDSegment> fullyIdentical; ///< autosomal segments sharing both alleles throughout
    double comparableCM = 0; ///< centiMorgans spanned by the autosomal pairs
    std::vector<IBDSegment> xSegments; ///< X segments sharing at least one allele
    std::int64_t xOverlap = 0; ///< X pairs classified
    double xComparableCM = 0;
    /// The X chromosome was compared at all. The multi-person comparison compares chromosomes 1 to 22
    /// only; its pairs carry false, and no X figure of theirs may be read as measured.
    bool xCompared = true;
    InferredSex sexA = InferredSex::unknown;
    InferredSex sexB = InferredSex::unknown;
    bool geneticMapUsed = false; ///< a genetic map was passed in, even if some positions fell back
    /// The build the positions are in: file A's, or GRCh37 when the files changed places; none when the
    /// build of file A is not known. Labels and bands of the positions follow it.
    std::optional<GenomeBuild> build;

    bool operator==(const AutosomalComparison&) const = default;

    /// The largest half-identical segment in cM; 0 without one. X and fully identical segments do not count.
    double largestCM() const;

    /// The localisation key of the most likely relationship, from "rel.tooFewSNPs" and "rel.same" to
    /// "rel.none", or "rel.tooSparse" when no segment was found among markers too sparse for the segment
    /// finder (RelationshipEstimate.cpp). X segments play no part.
    std::string_view relationshipKey() const;
};

/// The explanation key of a relationship key: the key followed by ".explain".
QString relationshipExplanationKey(std::string_view relationshipKey);

} // namespace sorvid
