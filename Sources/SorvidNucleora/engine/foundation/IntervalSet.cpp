#include "engine/foundation/IntervalSet.h"

#include "engine/foundation/BEDParser.h"
#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LineReader.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <limits>

namespace sorvid {

namespace {

// Blanks and tabs; line breaks (CR, LF, VT, FF) are not trimmed from a name.
bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    return checkedAdd(a, b).value_or(std::numeric_limits<std::int64_t>::max());
}

void mergeSorted(std::vector<IntervalSet::Interval>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    std::vector<IntervalSet::Interval> merged;
    merged.reserve(list.size());
    for (const auto& interval : list) {
        if (!merged.empty() && merged.back().end >= interval.start)
            merged.back().end = std::max(merged.back().end, interval.end);
        else
            merged.push_back(interval);
    }
    list = std::move(merged);
}

bool isUsable(std::int64_t start, std::int64_t end)
{
    return start >= 0 && start < end && end <= IntervalSet::maximumCoordinate;
}

} // namespace

std::string IntervalSet::normalizeChrom(std::string_view name)
{
    while (!name.empty() && isSpace(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && isSpace(name.back()))
        name.remove_suffix(1);
    if (startsWithNoCase(name, "chr"))
        name.remove_prefix(3);
    if (name == "M")
        return "MT";
    return upperAscii(name);
}

QString IntervalSet::normalizeChrom(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    return decodeUtf8(normalizeChrom(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

IntervalSet IntervalSet::loadBED(const std::filesystem::path& file)
{
    return loadBED(file, largestBEDRegions);
}

IntervalSet IntervalSet::loadBED(const std::filesystem::path& file, std::int64_t largestRegions)
{
    IntervalSet set;
    std::int64_t regions = 0;
    std::string chromBuffer;
    std::string lastName; // the raw name of the previous line, to skip normalising it again
    std::vector<Interval>* lastList = nullptr;
    FileStreamingReader::scanLines(
        file, FileStreamingReader::defaultChunkSize, noProgress, {}, [&](std::string_view line, LineLocation) {
            if (line.empty() || line.starts_with('#') || line.starts_with("track") || line.starts_with("browser"))
                return;
            std::string_view pieces[3];
            const std::size_t count = bytetext::splitAtBlankRuns(line, pieces);
            if (count < 3)
                return;
            const auto start = parseInt64(pieces[1]);
            const auto end = parseInt64(pieces[2]);
            if (!start || !end || !isUsable(*start, *end) || pieces[0].size() > longestChromosomeName)
                return;
            if (++regions > largestRegions)
                throw FileStreamingError::invalidFormat(
                    QStringLiteral("mehr als %1 Datensätze in einer Datei").arg(largestRegions));
            if (!lastList || lastName != pieces[0]) {
                lastName.assign(pieces[0]);
                const auto [at, added] = set.m_byChrom.try_emplace(normalizeChrom(pieces[0]));
                if (added && set.m_byChrom.size() > largestChromosomes)
                    throw FileStreamingError::invalidFormat(QStringLiteral("zu viele verschiedene Chromosomen"));
                lastList = &at->second;
            }
            lastList->push_back({*start, *end});
        });
    for (auto& [chrom, list] : set.m_byChrom)
        mergeSorted(list);
    return set;
}

std::int64_t IntervalSet::totalLength() const
{
    std::int64_t total = 0;
    for (const auto& [chrom, list] : m_byChrom)
        for (const Interval& interval : list)
            total = saturatingAdd(total, interval.end - interval.start);
    return total;
}

std::int64_t IntervalSet::regionCount() const
{
    std::int64_t count = 0;
    for (const auto& [chrom, list] : m_byChrom)
        count += std::int64_t(list.size());
    return count;
}

bool IntervalSet::contains(std::string_view chrom, std::int64_t position1) const
{
    if (position1 < 1)
        return false;
    const auto found = m_byChrom.find(normalizeChrom(chrom));
    if (found == m_byChrom.end())
        return false;
    const std::int64_t p = position1 - 1;
    const auto& list = found->second;
    // The first interval that ends after p is the only one that can hold it.
    const auto it = std::upper_bound(list.begin(), list.end(), p,
                                     [](std::int64_t value, const Interval& interval) { return value < interval.end; });
    return it != list.end() && it->start <= p;
}

std::int64_t IntervalSet::intersectionLength(const IntervalSet& other) const
{
    std::int64_t total = 0;
    for (const auto& [chrom, mine] : m_byChrom) {
        const auto found = other.m_byChrom.find(chrom);
        if (found == other.m_byChrom.end())
            continue;
        const auto& theirs = found->second;
        std::size_t i = 0, j = 0;
        while (i < mine.size() && j < theirs.size()) {
            const std::int64_t overlap =
                std::min(mine[i].end, theirs[j].end) - std::max(mine[i].start, theirs[j].start);
            if (overlap > 0)
                total = saturatingAdd(total, overlap);
            if (mine[i].end >= theirs[j].end)
                ++j;
            else
                ++i;
        }
    }
    return total;
}

} // namespace sorvid
