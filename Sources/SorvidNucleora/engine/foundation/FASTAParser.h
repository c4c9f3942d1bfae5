#pragma once
// FASTAParser reads a FASTA file into one compact record per sequence: header, name, length, GC ratio,
// ambiguous bases, the first 100,000 characters as a preview and the number of sequence lines. Memory does
// not grow with sequence length. The file counts as mitochondrial by its headers or, for a single
// sequence, by a length near that of the mitochondrial genome.

#include "engine/foundation/ContentReader.h"

namespace sorvid {

class FASTAParser : public DNAContentReader {
public:
    /// Characters of a sequence kept for display.
    static constexpr std::int64_t previewLength = 100'000;

    LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override;
};

} // namespace sorvid
