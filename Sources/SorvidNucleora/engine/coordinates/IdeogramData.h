#pragma once
// The chromosome overview of one loaded file: per chromosome, 120 bins of marker density and no-call share
// (variant lists) or of covered share (BED regions). Pure functions over values; they run off the main
// thread, poll the running job's stop token, and throw TaskCancelled when it is stopped.

#include "engine/coordinates/GenomeBuild.h"
#include "engine/foundation/LoadedContent.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sorvid {

struct IdeogramData {
    static constexpr int binCount = 120;

    struct Row {
        QString chromosome; ///< normalised name (ChromosomeLengths::normalize); unique within rows
        std::int64_t length = 0; ///< base pairs: the table length or the largest position/end, whichever is larger
        std::array<double, binCount> density{}; ///< 0 to 1
        std::array<double, binCount> noCalls{}; ///< share of no-calls per bin; zeros for regions
        std::int64_t total = 0; ///< records (or regions) on this chromosome

        bool operator==(const Row&) const = default;
    };

    /// Chromosomes of ChromosomeLengths::order() first, in that order, then the others by code point.
    std::vector<Row> rows;
    /// The largest row length; 1 without rows.
    std::int64_t maxLength = 1;
    /// True for BED regions (density is coverage), false for variant records.
    bool isCoverage = false;

    bool operator==(const IdeogramData&) const = default;

    /// Records at positions below 1 are left out of everything. The GRCh37 lengths serve when build is none.
    static IdeogramData make(const VariantList& variants, std::optional<GenomeBuild> build);
    /// Regions are 0-based, half-open; every region counts in total, also one that covers nothing.
    static IdeogramData make(const std::vector<BEDRegionRecord>& regions, std::optional<GenomeBuild> build);
};

/// The overview of a loaded content: variant lists and BED regions; none for every other kind. A plain
/// function for a LatestTask, so that the picture of one file can never arrive under another.
std::optional<IdeogramData> makeIdeogram(const LoadedContent& content, std::optional<GenomeBuild> build);

/// Whether the overview applies: a variant list with a record above position 0, or any BED region.
bool ideogramAvailable(const LoadedContent& content);

} // namespace sorvid
