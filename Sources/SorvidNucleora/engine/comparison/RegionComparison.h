#pragma once
// RegionComparison: how far the regions of two BED files cover the same bases. Lengths count bases, each
// base once after the regions of a file are merged. Stateless; runs on the caller's job.

#include "platform/tasks/Cancellation.h"

#include <cstdint>
#include <filesystem>

namespace sorvid {

struct RegionComparison {
    std::int64_t lengthA = 0; ///< bases covered by the regions of A
    std::int64_t lengthB = 0;
    std::int64_t intersection = 0; ///< bases covered by both

    /// lengthA + lengthB − intersection; held at the largest 64-bit number rather than overflowing.
    std::int64_t unionLength() const;
    /// intersection ÷ union, from 0 to 1; 0 when the union is below 1 (both files empty).
    double jaccard() const;

    bool operator==(const RegionComparison&) const = default;
};

namespace ComparisonEngine {

/// Loads A's regions (progress 0.5), then B's (1.0), and measures them. Throws what the BED reader throws;
/// an empty file gives zero lengths.
RegionComparison compareRegions(const std::filesystem::path& a, const std::filesystem::path& b,
                                const ProgressFn& progress);

} // namespace ComparisonEngine

} // namespace sorvid
