#pragma once
// The decompressed start of a BGZF file (a series of gzip members), read only as far as the caller needs:
// the file is streamed through zlib until isComplete says the output so far suffices, the compressed
// budget is spent, or the file ends. Used for BAM headers, which sit at the very start of a BAM.

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <functional>

namespace sorvid::BGZF {

/// The largest prefix any caller needs: a BAM header holds its text and reference list, a few MiB even
/// for assemblies with thousands of contigs.
constexpr std::int64_t defaultMaximumPrefix = std::int64_t(64) << 20;

/// isComplete is called on this thread, first with the empty prefix and then after every inflate step,
/// always with the whole output so far. At most maxCompressedBytes (rounded up to the next 256 KiB read)
/// are read; maxCompressedBytes of 0 or less reads nothing.
/// Throws FileStreamingError::cannotOpenFile; ::invalidFormat "zlib inflateInit fehlgeschlagen.", "BGZF-
/// Daten beschädigt.", "BAM BGZF-Dekomprimierung fehlgeschlagen (zlib <code>)." (damage before any output)
/// or "BGZF-Vorspann zu groß." when the prefix would pass maximumPrefix bytes without being complete; and
/// the file's read error as ReadOnlyFile gives it. Damage after some output ends the read and returns what
/// came before it.
QByteArray decompressPrefix(const std::filesystem::path& file, std::int64_t maxCompressedBytes,
                            const std::function<bool(const QByteArray&)>& isComplete,
                            std::int64_t maximumPrefix = defaultMaximumPrefix);

} // namespace sorvid::BGZF
