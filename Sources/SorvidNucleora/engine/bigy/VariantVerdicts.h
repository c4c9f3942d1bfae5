#pragma once
// The two rules by which a Big Y check judges a listed variant: its verdict from the VCF record and the
// BED regions at its position, and the read caution of a confirmed call. Positions are 1-based on Y.
//
// The derived allele of a listed variant may be the reference base (the Y reference carries many derived
// alleles); then a call of allele 0 is the derived call, and the reads that support it are those of the
// reference allele. Both rules and the reads text of the explanation count reads that way.
//
// Numbers from a file are not trusted: a negative depth or count, or a sum of allele depths beyond 64 bits,
// counts as absent.

#include "engine/bigy/BigYReport.h"

#include <cstdint>
#include <map>
#include <optional>

namespace sorvid {

namespace BigYDatasetChecker {

/// A derived call needs this many reads (DP) to be confirmed.
constexpr std::int64_t confirmedMinimumDepth = 10;
/// Mapping quality (MQ) below this gives lowMappingQuality.
constexpr double lowMappingQuality = 30.0;
/// More than this share of reads with MQ 0 gives manyUnmappable; more than this share of reads against
/// the derived allele gives mixedReads.
constexpr double cautionShare = 0.1;
/// mixedReads needs a sum of allele depths above this.
constexpr std::int64_t mixedReadsMinimumReads = 9;
/// excessDepth needs a median of at least this, and a depth above twice the median plus the margin.
constexpr std::int64_t excessDepthMinimumMedian = 10;
constexpr std::int64_t excessDepthMargin = 10;

/// What the variant check of a run sees: its regions, its VCF sites of chromosome Y by position, whether
/// the dataset has a VCF at all, and the median depth of the derived PASS calls.
struct VerdictContext {
    const IntervalSet* regions = nullptr; ///< null without BED
    const std::map<std::int64_t, VCFSite>* sites = nullptr; ///< null or empty without VCF
    bool hasVCF = false;
    std::optional<std::int64_t> medianDepth;
};

/// The check of one listed variant: name and onTree as the list gives them (absent for private variants).
VariantCheck checkVariant(const VerdictContext& context, std::optional<QString> name, std::int64_t position,
                          const QString& ancestral, const QString& derived, std::optional<bool> onTree);

/// The caution of a confirmed call at site, first of: lowMappingQuality, manyUnmappable, mixedReads,
/// excessDepth; none when no test holds. A value exactly at a bound gives none. derivedIsReference says that
/// the call confirmed is one of allele 0 (see above).
std::optional<ReadCaution> readCaution(const VCFSite& site, std::optional<std::int64_t> medianDepth,
                                       bool derivedIsReference = false);

/// The site's DP when it is not negative.
std::optional<std::int64_t> trustedDepth(const VCFSite& site);

/// The reads of a site as (supporting, all): with at least two allele depths, all is their sum and
/// supporting the reads that do not show the reference base, or, when the derived allele is the reference,
/// those that do. nullopt with fewer than two depths, a negative one, or a sum beyond 64 bits.
std::optional<std::pair<std::int64_t, std::int64_t>> supportingReads(const VCFSite& site, bool derivedIsReference);

} // namespace BigYDatasetChecker

} // namespace sorvid
