#pragma once
// BEDParser reads a BED file into its regions. Coordinates stay as written: 0-based start, end excluded;
// chromosome names stay as written. Merging and name normalisation belong to IntervalSet.

#include "engine/foundation/ContentReader.h"

namespace sorvid {

/// The most regions a BED file may hold to be shown: far above the target list of an exome capture kit or the
/// callable regions of a Y test, some hundreds of thousands at most. Each region is kept with its texts, some
/// 200 bytes, so that without a bound a BED of 30 MB of short lines asks for gigabytes.
constexpr std::int64_t largestBEDRegions = 2'000'000;

class BEDParser : public DNAContentReader {
public:
    /// largestRegions bounds the regions of one file: past it the file is refused
    /// ("mehr als N Datensätze in einer Datei").
    explicit BEDParser(std::int64_t largestRegions = largestBEDRegions)
        : m_largestRegions(largestRegions)
    {
    }

    LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override;

    /// Chromosome order of the summary: by the number made of a name's digits (999 without digits), then
    /// by code points. chr1, chr2, chr10, chrM, chrX.
    static bool chromosomeBefore(const QString& a, const QString& b);

private:
    std::int64_t m_largestRegions;
};

} // namespace sorvid
