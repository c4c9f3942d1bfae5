#pragma once
// The reader for a file, chosen by its lower-cased extension: csv, tsv and txt the chip reader; vcf; fasta,
// fa, fas and fna; bed; bam; a bai reads its BAM (BAIIndexReader::bamURL) and fails with
// FileStreamingError::fileNotFound when there is none; anything else the chip reader.

#include "engine/foundation/ContentReader.h"

#include <filesystem>

namespace sorvid {

/// A reader that lives for the whole process; readers keep no state.
const DNAContentReader& contentReaderFor(const std::filesystem::path& file);

/// Whether the file ends in a record cut short that its reader leaves out (FileStreamingReader::
/// lastLineCutOff): the chip, VCF and BED readers judge their last line; a FASTA, BAM or BAI file never.
/// Reads only the end of the file.
bool seemsCutOff(const std::filesystem::path& file);

} // namespace sorvid
