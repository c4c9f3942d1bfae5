#pragma once
// BAMHeaderParser describes a BAM file from its header and, when there is one, its BAI index: the
// alignment records are never decompressed. It tells Y-chromosome, mitochondrial and general sequencing
// data apart by the share of mapped reads on chrY/Y and chrM/MT.

#include "engine/foundation/ContentReader.h"

namespace sorvid {

class BAMHeaderParser : public DNAContentReader {
public:
    /// A share of mapped reads on chrY above which the file is Y-DNA.
    static constexpr double yShareThreshold = 0.4;
    /// A share on chrM above which it is mitochondrial.
    static constexpr double mtShareThreshold = 0.5;

    /// Progress 0.1, 0.5, 0.8, 1.0. Cancellation is polled once, before the header is read. Throws
    /// FileStreamingError::cancelled and the errors of BAMHeaderReader::read; a missing, damaged or foreign
    /// index only takes the statistics away.
    LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override;
};

} // namespace sorvid
