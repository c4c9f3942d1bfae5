#pragma once
// MtSampleProfile: what a sample shows against the rCRS, the input of the mt haplogroup classifier.
// Made by the aligner from sequences, or by the chip engine from chip calls. Positions are 1-based rCRS
// positions.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace sorvid {

/// A set of 1-based positions, kept sorted ascending without repeats.
struct MtPositionSet {
    std::vector<std::int32_t> positions;

    bool contains(std::int32_t position) const
    {
        return std::binary_search(positions.begin(), positions.end(), position);
    }
    std::size_t count() const { return positions.size(); }
    bool empty() const { return positions.empty(); }
    bool operator==(const MtPositionSet&) const = default;
};

struct MtSampleProfile {
    /// Every difference from the rCRS, each once, in polymorphism order (PhyloTreeMT::polyLess):
    /// "263G", "249d", "315.1C".
    std::vector<std::string> mutations;
    /// Positions aligned to a base other than N, and deleted positions.
    MtPositionSet covered;
    /// Bases of every sequence taken into account (30 bases or more), aligned or not, and their N.
    std::int64_t sequenceLength = 0;
    std::int64_t unknownBases = 0;

    bool operator==(const MtSampleProfile&) const = default;
};

} // namespace sorvid
