#pragma once
// The SHA-256 fingerprint of one file, with which a user can tell whether a copy of it is complete and
// unchanged. The file is streamed in chunks of 4 MiB through one reused buffer, so memory stays constant
// whatever the file's size; it is only ever read.

#include "platform/tasks/Cancellation.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace sorvid::FileChecksum {

constexpr std::size_t chunkSize = 4 * 1024 * 1024;
/// The share of the file must grow by more than this before the next progress report: fewer than 50
/// reports for a file whose size did not change since the folder scan.
constexpr double progressStep = 0.02;

/// The digest of path as 64 lower-case hexadecimal digits, or nullopt when the file cannot be opened or
/// a read fails. expectedSize is the size the folder scan saw (taken as at least 1); progress receives
/// bytes hashed / expectedSize, which exceeds 1 for a file that grew since. cancelled is asked before the
/// first read and after every chunk; a cancelled run throws TaskCancelled. Runs on any thread.
std::optional<QString> sha256(const std::filesystem::path& path, std::int64_t expectedSize,
                              const std::function<void(double)>& progress = {}, const CancelCheck& cancelled = {});

/// The digest of bytes already in memory, in the same text form; for the tests and the manifest.
QString sha256Hex(const void* data, std::size_t size);

} // namespace sorvid::FileChecksum
