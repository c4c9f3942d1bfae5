#include "engine/foundation/BAIIndexReader.h"

#include "engine/foundation/BAIBytes.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cstring>

namespace sorvid::BAIIndexReader {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t referenceCountLimit = 9999999; // included
constexpr std::uint32_t pseudoBin = 37450;

bool isRegularFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

/// folder/name as written, else the one file of the folder whose name equals it ignoring ASCII case (the
/// smallest such name in byte order when there are several, so the answer never depends on listing order).
std::optional<fs::path> sibling(const fs::path& folder, const std::string& name)
{
    const fs::path exact = folder / name;
    if (isRegularFile(exact))
        return exact;
    std::optional<std::string> best;
    std::error_code ec;
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    for (fs::directory_iterator it(where, ec), endIt; !ec && it != endIt; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (equalsNoCase(candidate, name) && isRegularFile(folder / candidate) && (!best || candidate < *best))
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
}

} // namespace

std::optional<fs::path> indexURL(const fs::path& bam)
{
    const fs::path folder = bam.parent_path();
    const std::string name = bam.filename().string();
    if (name.empty())
        return std::nullopt;
    if (auto found = sibling(folder, name + ".bai"))
        return found;
    return sibling(folder, bam.stem().string() + ".bai");
}

std::optional<fs::path> bamURL(const fs::path& index)
{
    const std::string name = index.filename().string();
    constexpr std::string_view suffix = ".bai";
    if (name.size() <= suffix.size() || !equalsNoCase(std::string_view(name).substr(name.size() - 4), suffix))
        return std::nullopt;
    const std::string stem = name.substr(0, name.size() - suffix.size());
    const fs::path folder = index.parent_path();
    if (stem.size() > 4 && equalsNoCase(std::string_view(stem).substr(stem.size() - 4), ".bam"))
        if (auto found = sibling(folder, stem))
            return found;
    return sibling(folder, stem + ".bam");
}

BAIStatistics read(const fs::path& index)
{
    const QByteArray bytes = BAIBytes::load(index);
    BAIBytes::Cursor cursor(bytes);

    const std::uint32_t referenceCount = cursor.u32();
    if (referenceCount > referenceCountLimit)
        throw FileStreamingError::invalidFormat(QStringLiteral("Ungültige Referenzanzahl im BAI."));
    // Every reference takes at least 8 bytes (its two counts): a larger count cannot be true.
    if (std::int64_t(referenceCount) * 8 > cursor.remaining())
        throw FileStreamingError::invalidFormat(QStringLiteral("BAI abgeschnitten."));

    BAIStatistics statistics;
    statistics.mapped.assign(referenceCount, 0);
    statistics.unmapped.assign(referenceCount, 0);
    for (std::uint32_t r = 0; r < referenceCount; ++r) {
        const std::int32_t binCount = cursor.i32();
        if (binCount < 0)
            throw FileStreamingError::invalidFormat(QStringLiteral("Ungültige Bin-Anzahl im BAI."));
        for (std::int32_t b = 0; b < binCount; ++b) {
            const std::uint32_t bin = cursor.u32();
            const std::int32_t chunkCount = cursor.i32();
            if (chunkCount < 0)
                throw FileStreamingError::invalidFormat(QStringLiteral("Ungültige Chunk-Anzahl im BAI."));
            if (bin == pseudoBin && chunkCount == 2) {
                cursor.u64();
                cursor.u64();
                statistics.mapped[r] = std::int64_t(cursor.u64());
                statistics.unmapped[r] = std::int64_t(cursor.u64());
            } else {
                cursor.skip(16 * std::int64_t(chunkCount));
            }
        }
        const std::int32_t intervalCount = cursor.i32();
        if (intervalCount < 0)
            throw FileStreamingError::invalidFormat(QStringLiteral("BAI abgeschnitten."));
        cursor.skip(8 * std::int64_t(intervalCount));
    }
    if (cursor.remaining() >= 8)
        statistics.noCoordinate = cursor.u64();
    return statistics;
}

} // namespace sorvid::BAIIndexReader
