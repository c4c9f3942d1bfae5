#include "engine/foundation/BAIIndex.h"

#include "engine/foundation/BAIBytes.h"
#include "engine/foundation/FileStreamingError.h"

#include <algorithm>

namespace sorvid {

namespace {

constexpr std::uint32_t referenceCountLimit = 999999; // included

struct Level {
    std::int64_t offset;
    int shift;
};
// The binning scheme covers 2^29 bases; nothing behind that can be indexed.
constexpr std::int64_t indexedLength = std::int64_t(1) << 29;
constexpr Level binLevels[] = {{1, 26}, {9, 23}, {73, 20}, {585, 17}, {4681, 14}};

} // namespace

BAIIndex BAIIndex::read(const std::filesystem::path& index)
{
    const QByteArray bytes = BAIBytes::load(index);
    BAIBytes::Cursor cursor(bytes);

    const std::uint32_t referenceCount = cursor.u32();
    if (referenceCount > referenceCountLimit)
        throw FileStreamingError::invalidFormat(QStringLiteral("BAI beschädigt."));
    // Counts come from the file: nothing is reserved beyond what the remaining bytes can hold.
    if (std::int64_t(referenceCount) * 8 > cursor.remaining())
        throw FileStreamingError::invalidFormat(QStringLiteral("BAI abgeschnitten."));

    BAIIndex result;
    result.references.resize(referenceCount);
    for (Reference& reference : result.references) {
        const std::int32_t binCount = cursor.i32();
        for (std::int32_t b = 0; b < binCount; ++b) {
            const std::uint32_t bin = cursor.u32();
            const std::int32_t chunkCount = std::max(cursor.i32(), 0);
            if (std::int64_t(chunkCount) * 16 > cursor.remaining())
                throw FileStreamingError::invalidFormat(QStringLiteral("BAI abgeschnitten."));
            std::vector<BAIChunk> chunks(static_cast<std::size_t>(chunkCount));
            for (BAIChunk& chunk : chunks) {
                chunk.begin = cursor.u64();
                chunk.end = cursor.u64();
            }
            // A bin without chunks answers no look-up; keeping only bins with chunks bounds the memory
            // by the file's bytes (24 per chunk) rather than by its counts.
            if (chunks.empty())
                reference.bins.erase(bin);
            else
                reference.bins[bin] = std::move(chunks);
        }
        const std::int32_t intervalCount = std::max(cursor.i32(), 0);
        if (std::int64_t(intervalCount) * 8 > cursor.remaining())
            throw FileStreamingError::invalidFormat(QStringLiteral("BAI abgeschnitten."));
        reference.linear.resize(std::size_t(intervalCount));
        for (std::uint64_t& offset : reference.linear)
            offset = cursor.u64();
    }
    return result;
}

std::vector<std::uint32_t> BAIIndex::bins(std::int64_t beg, std::int64_t end)
{
    std::vector<std::uint32_t> result{0};
    beg = std::max<std::int64_t>(beg, 0);
    end = std::min(end, indexedLength);
    if (beg >= end)
        return result;
    const std::int64_t last = end - 1;
    for (const Level& level : binLevels)
        for (std::int64_t bin = level.offset + (beg >> level.shift); bin <= level.offset + (last >> level.shift); ++bin)
            result.push_back(std::uint32_t(bin));
    return result;
}

std::vector<BAIChunk> BAIIndex::chunks(std::int64_t reference, std::int64_t beg, std::int64_t end) const
{
    if (reference < 0 || reference >= std::int64_t(references.size()))
        return {};
    const Reference& ref = references[std::size_t(reference)];
    beg = std::max<std::int64_t>(beg, 0);
    const std::size_t window = std::size_t(beg >> linearWindowShift);
    const std::uint64_t minimum = window < ref.linear.size() ? ref.linear[window] : 0;

    std::vector<BAIChunk> found;
    for (std::uint32_t bin : bins(beg, end)) {
        const auto it = ref.bins.find(bin);
        if (it == ref.bins.end())
            continue;
        for (const BAIChunk& chunk : it->second)
            if (chunk.end > minimum)
                found.push_back(chunk);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const BAIChunk& a, const BAIChunk& b) { return a.begin < b.begin; });
    std::vector<BAIChunk> merged;
    for (const BAIChunk& chunk : found) {
        if (!merged.empty() && merged.back().end >= chunk.begin)
            merged.back().end = std::max(merged.back().end, chunk.end);
        else
            merged.push_back(chunk);
    }
    return merged;
}

} // namespace sorvid
