#pragma once
// FASTAParser reads a FASTA file into one compact record per sequence: header, name, length, GC ratio,
// ambiguous bases, the first 100,000 characters as a preview and the number of sequence lines. Memory does
// not grow with sequence length. The file counts as mitochondrial by its headers or, for a single
// sequence, by a length near that of the mitochondrial genome.

#include "engine/foundation/ContentReader.h"

namespace sorvid {

/// The most one FASTA file may keep of its records, in bytes of their texts and previews. A genome's full
/// analysis set, some 3,400 sequences of which some 450 fill their preview, keeps some 100 MB; a file of
/// tiny records (">" and a base, four bytes a record) would keep some 300 bytes for each: many GB.
constexpr std::int64_t largestFASTAKeptBytes = std::int64_t(256) << 20;

class FASTAParser : public DNAContentReader {
public:
    /// Characters of a sequence kept for display.
    static constexpr std::int64_t previewLength = 100'000;

    /// largestKeptBytes bounds what one file keeps: past it the file is refused
    /// (FileStreamingError::keptTooMuch).
    explicit FASTAParser(std::int64_t largestKeptBytes = largestFASTAKeptBytes)
        : m_largestKeptBytes(largestKeptBytes)
    {
    }

    LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override;

private:
    std::int64_t m_largestKeptBytes;
};

} // namespace sorvid
