#pragma once
// The BAM header: the SAM header text and the reference list at the start of a BAM file, decoded from
// as little of the file as needed. The alignment records after it are never touched here.

#include "engine/foundation/LoadedContent.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sorvid {

struct BAMHeader {
    QString text; ///< UTF-8 with U+FFFD for invalid bytes; NULs trimmed at both ends, kept inside
    std::vector<BAMReferenceSequence> references; ///< in file order; index = refID of the records

    bool operator==(const BAMHeader&) const = default;
};

namespace BAMHeaderReader {

/// The budget every caller gives: the header sits within the first 32 MiB of compressed data.
constexpr std::int64_t headerBudget = 33554432;

/// Reads the header from at most maxCompressedBytes of the file. Throws FileStreamingError: the errors of
/// BGZF::decompressPrefix, those of parse(), and ::invalidFormat "BAM header incomplete" when the budget,
/// the file or its readable data ends first.
BAMHeader read(const std::filesystem::path& file, std::int64_t maxCompressedBytes = headerBudget);

/// The header once prefix holds all of it; nullopt while it is still too short. Throws
/// FileStreamingError::invalidFormat as soon as the bytes prove not to be a BAM header (a wrong signature,
/// a negative or impossible text length, 10,000,000 or more references, a name length outside 1 to
/// 999,999).
std::optional<BAMHeader> parse(const QByteArray& prefix);

/// The signed 32-bit little-endian value at offset; the caller guarantees the four bytes.
std::int32_t int32(const QByteArray& bytes, qsizetype offset);

} // namespace BAMHeaderReader

} // namespace sorvid
