#pragma once
// A BAM file and its BAI index find each other here, and nowhere else: the reader, the pile-up, the
// provenance detector, the file loading and the Big Y check all ask these two look-ups. The per-reference
// read counts of an index come from its pseudo-bins.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sorvid {

struct BAIStatistics {
    std::vector<std::int64_t> mapped; ///< one per reference, index order; the unsigned count bit for bit
    std::vector<std::int64_t> unmapped; ///< unmapped reads placed on that reference
    std::optional<std::uint64_t> noCoordinate; ///< only when the index carries its 8 trailing bytes

    bool operator==(const BAIStatistics&) const = default;
};

namespace BAIIndexReader {

/// The index beside a BAM: X.bam.bai first, then X.bai. Each name is first tried as written; when no file
/// has it, a file whose name differs only in ASCII case counts too (X.BAM.BAI, X.BAI), because the file
/// system here tells X.BAI from X.bai while the files often come from systems that do not. Nothing is
/// opened; nullopt when none exists.
std::optional<std::filesystem::path> indexURL(const std::filesystem::path& bam);

/// The BAM an index belongs to: for X.bam.bai the file X.bam, for X.bai the file X.bam, with the same
/// case rule. nullopt when the name does not end in .bai or no such BAM exists.
std::optional<std::filesystem::path> bamURL(const std::filesystem::path& index);

/// Reads the counts. Throws FileStreamingError::fileNotFound, ::invalidFormat "Keine gültige BAI-Signatur.",
/// "Ungültige Referenzanzahl im BAI.", "Ungültige Bin-Anzahl im BAI.", "Ungültige Chunk-Anzahl im BAI.",
/// "BAI abgeschnitten.", or Error when the file cannot be read.
BAIStatistics read(const std::filesystem::path& index);

} // namespace BAIIndexReader

} // namespace sorvid
