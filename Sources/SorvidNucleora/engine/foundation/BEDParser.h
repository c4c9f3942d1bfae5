#pragma once
// BEDParser reads a BED file into its regions. Coordinates stay as written: 0-based start, end excluded;
// chromosome names stay as written. Merging and name normalisation belong to IntervalSet.

#include "engine/foundation/ContentReader.h"

namespace sorvid {

class BEDParser : public DNAContentReader {
public:
    LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override;

    /// Chromosome order of the summary: by the number made of a name's digits (999 without digits), then
    /// by code points. chr1, chr2, chr10, chrM, chrX.
    static bool chromosomeBefore(const QString& a, const QString& b);
};

} // namespace sorvid
