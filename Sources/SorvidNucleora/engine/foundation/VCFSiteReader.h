#pragma once
// VCFSite and VCFSiteReader: the streaming reader of VCF sites that the analyses use on a person's VCF
// (Y sites with depths and mapping qualities, derived variants, the search index), apart from the display
// records of the VCF content reader. Positions are 1-based as in the file.

#include "platform/tasks/Cancellation.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

struct VCFSite {
    std::string chromosome; ///< column 1 normalised by IntervalSet::normalizeChrom
    std::int64_t position = 0; ///< 1-based
    std::string ref;
    std::vector<std::string> alt; ///< column 5 split at ",", empty pieces dropped ("." stays ".")
    std::string genotype; ///< the first sample's GT as written; empty without one
    std::optional<double> quality;
    std::string filter; ///< as written, "." included
    std::optional<std::int64_t> depth; ///< the first sample's DP
    std::vector<std::int64_t> alleleDepths; ///< the first sample's AD, pieces that read as integers
    std::optional<double> mappingQuality; ///< INFO MQ, read only for kept sites
    std::optional<std::int64_t> mappingQualityZero; ///< INFO MQ0, read only for kept sites

    bool operator==(const VCFSite&) const = default;

    /// The allele indices of the genotype that read as integers, in order ("./1" gives 1).
    std::vector<std::int64_t> calledAlleles() const;
    /// Every allele of the genotype is an index from 0 to the number of ALT alleles.
    bool isCompleteCall() const;
    /// One-base REF and every ALT entry one character other than "*" ("." passes).
    bool isSNV() const;
    /// The upper-cased ALT alleles that the genotype calls.
    std::set<std::string> derivedBases() const;
};

namespace VCFSiteReader {

using ChromosomeFilter = std::function<bool(std::string_view chrom)>;
using KeepPredicate = std::function<bool(std::string_view chrom, std::int64_t position)>;
using SiteVisitor = std::function<void(const VCFSite&)>;

/// Streams the data lines of a VCF. chromosomeFilter and keep see column 1 as written; keep is asked once
/// per line. Every site that passes the filter is shown to visit (when given); kept sites are stored under
/// their position, where of two at one position the one with the higher score stays (PASS 2, SNV 1; the
/// first on a tie). Positions alone are the key: callers keep sites of one chromosome.
/// Throws what the line reader throws, FileStreamingError::cancelled when the running job is cancelled.
std::map<std::int64_t, VCFSite> read(const std::filesystem::path& file, const ChromosomeFilter& chromosomeFilter,
                                     const ProgressFn& progress, const KeepPredicate& keep,
                                     const SiteVisitor& visit = {});

} // namespace VCFSiteReader

} // namespace sorvid
