#include "engine/coordinates/IdeogramData.h"

#include "engine/coordinates/ChromosomeLengths.h"
#include "platform/tasks/Cancellation.h"

#include <algorithm>
#include <map>

namespace sorvid {

namespace {

/// Records between two looks at the stop token.
constexpr std::size_t cancelCheckInterval = 1 << 16;

std::int64_t tableLength(const std::map<QString, std::int64_t>& table, const QString& name)
{
    const auto it = table.find(name);
    return it == table.end() ? 0 : it->second;
}

/// Names in display order: the fixed order first, then the rest by code point.
std::vector<QString> displayOrder(std::vector<QString> names)
{
    const auto& order = ChromosomeLengths::order();
    auto rank = [&](const QString& name) {
        const auto it = std::find(order.begin(), order.end(), name);
        return it == order.end() ? order.size() : std::size_t(it - order.begin());
    };
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const std::size_t ra = rank(a), rb = rank(b);
        if (ra != rb)
            return ra < rb;
        return a < b; // QString compares UTF-16 code units; names are ASCII in practice
    });
    return names;
}

/// One slot per distinct normalised name, looked up once per distinct raw name.
class NameSlots {
public:
    std::size_t slot(std::string_view raw)
    {
        if (!m_lastRaw.empty() && raw == m_lastRaw)
            return m_lastSlot;
        auto it = m_byRaw.find(raw);
        if (it == m_byRaw.end()) {
            const QString name = ChromosomeLengths::normalize(QString::fromUtf8(raw.data(), qsizetype(raw.size())));
            auto found = std::find(names.begin(), names.end(), name);
            std::size_t index = std::size_t(found - names.begin());
            if (found == names.end())
                names.push_back(name);
            it = m_byRaw.emplace(std::string(raw), index).first;
        }
        m_lastRaw = it->first;
        m_lastSlot = it->second;
        return m_lastSlot;
    }
    std::vector<QString> names;

private:
    std::map<std::string, std::size_t, std::less<>> m_byRaw;
    std::string_view m_lastRaw;
    std::size_t m_lastSlot = 0;
};

void checkCancelled(std::size_t index)
{
    if (index % cancelCheckInterval == 0)
        throwIfCancelled();
}

/// The largest row length, and 1 when there are no rows or none is longer.
std::int64_t longestRow(const std::vector<IdeogramData::Row>& rows)
{
    std::int64_t longest = 1;
    for (const IdeogramData::Row& row : rows)
        longest = std::max(longest, row.length);
    return longest;
}

} // namespace

IdeogramData IdeogramData::make(const VariantList& variants, std::optional<GenomeBuild> build)
{
    const auto& table = ChromosomeLengths::forBuild(build.value_or(GenomeBuild::grch37));
    NameSlots slots;
    std::vector<std::size_t> slotOf(variants.size(), std::size_t(-1));
    std::vector<std::int64_t> largest;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        checkCancelled(i);
        const std::int64_t position = variants.position(i);
        if (position < 1)
            continue;
        const std::size_t slot = slots.slot(variants.chromosome(i));
        if (slot >= largest.size())
            largest.resize(slot + 1, 0);
        largest[slot] = std::max(largest[slot], position);
        slotOf[i] = slot;
    }
    const std::size_t nameCount = slots.names.size();
    std::vector<std::int64_t> lengths(nameCount);
    for (std::size_t s = 0; s < nameCount; ++s)
        lengths[s] = std::max(tableLength(table, slots.names[s]), largest[s]);

    std::vector<std::array<std::int64_t, binCount>> counts(nameCount, std::array<std::int64_t, binCount>{});
    std::vector<std::array<std::int64_t, binCount>> noCalls(nameCount, std::array<std::int64_t, binCount>{});
    for (std::size_t i = 0; i < variants.size(); ++i) {
        checkCancelled(i);
        const std::size_t slot = slotOf[i];
        if (slot == std::size_t(-1))
            continue;
        const double fraction = double(variants.position(i)) / double(lengths[slot]);
        const int bin = std::min(int(fraction * binCount), binCount - 1);
        ++counts[slot][std::size_t(bin)];
        if (variants.isNoCall(i))
            ++noCalls[slot][std::size_t(bin)];
    }

    std::int64_t maxCount = 0;
    for (const auto& list : counts)
        maxCount = std::max(maxCount, *std::max_element(list.begin(), list.end()));
    const double scale = maxCount > 0 ? double(maxCount) : 1.0;

    IdeogramData data;
    data.isCoverage = false;
    for (const QString& name : displayOrder(slots.names)) {
        const std::size_t s =
            std::size_t(std::find(slots.names.begin(), slots.names.end(), name) - slots.names.begin());
        Row row;
        row.chromosome = name;
        row.length = lengths[s];
        for (int b = 0; b < binCount; ++b) {
            const std::int64_t count = counts[s][std::size_t(b)];
            row.density[std::size_t(b)] = double(count) / scale;
            row.noCalls[std::size_t(b)] = count > 0 ? double(noCalls[s][std::size_t(b)]) / double(count) : 0.0;
            row.total += count;
        }
        data.rows.push_back(std::move(row));
    }
    data.maxLength = longestRow(data.rows);
    return data;
}

IdeogramData IdeogramData::make(const std::vector<BEDRegionRecord>& regions, std::optional<GenomeBuild> build)
{
    const auto& table = ChromosomeLengths::forBuild(build.value_or(GenomeBuild::grch37));
    std::vector<QString> names;
    std::vector<std::size_t> slotOf(regions.size());
    std::vector<std::int64_t> largest;
    std::map<QString, std::size_t> byName;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        checkCancelled(i);
        const QString name = ChromosomeLengths::normalize(regions[i].chromosome);
        auto [it, inserted] = byName.emplace(name, names.size());
        if (inserted) {
            names.push_back(name);
            largest.push_back(0);
        }
        slotOf[i] = it->second;
        largest[it->second] = std::max(largest[it->second], regions[i].chromEnd);
    }
    std::vector<std::int64_t> lengths(names.size());
    std::vector<std::array<double, binCount>> coverage(names.size(), std::array<double, binCount>{});
    std::vector<std::int64_t> totals(names.size(), 0);
    for (std::size_t s = 0; s < names.size(); ++s)
        lengths[s] = std::max(tableLength(table, names[s]), largest[s]);

    for (std::size_t i = 0; i < regions.size(); ++i) {
        checkCancelled(i);
        const std::size_t s = slotOf[i];
        ++totals[s];
        const double start = double(regions[i].chromStart);
        const double end = double(regions[i].chromEnd);
        if (!(start < end))
            continue;
        // A chromosome outside the table whose regions end at 0 or below would have no width at all.
        const double w = double(std::max<std::int64_t>(lengths[s], 1)) / binCount;
        double pos = start;
        while (pos < end) {
            const double raw = pos / w;
            const int b = raw <= 0 ? 0 : raw >= binCount - 1 ? binCount - 1 : int(raw);
            const double binEnd = std::min(w * (b + 1), end);
            coverage[s][std::size_t(b)] += (binEnd - pos) / w;
            // At least one base pair a step, as long as doubles can still tell pos from pos + 1: beyond
            // 2^53 they cannot, and the walk would never end.
            const double next = std::max(binEnd, pos + 1);
            if (!(next > pos))
                break;
            pos = next;
        }
    }

    IdeogramData data;
    data.isCoverage = true;
    for (const QString& name : displayOrder(names)) {
        const std::size_t s = byName.at(name);
        Row row;
        row.chromosome = name;
        row.length = lengths[s];
        for (int b = 0; b < binCount; ++b)
            row.density[std::size_t(b)] = std::min(coverage[s][std::size_t(b)], 1.0);
        row.total = totals[s];
        data.rows.push_back(std::move(row));
    }
    data.maxLength = longestRow(data.rows);
    return data;
}

std::optional<IdeogramData> makeIdeogram(const LoadedContent& content, std::optional<GenomeBuild> build)
{
    if (const auto* variants = std::get_if<VariantsContent>(&content.value)) {
        if (!variants->records)
            return IdeogramData::make(VariantList{}, build);
        return IdeogramData::make(*variants->records, build);
    }
    if (const auto* bed = std::get_if<BedContent>(&content.value))
        return IdeogramData::make(bed->regions, build);
    return std::nullopt;
}

bool ideogramAvailable(const LoadedContent& content)
{
    if (const auto* variants = std::get_if<VariantsContent>(&content.value)) {
        if (!variants->records)
            return false;
        for (std::size_t i = 0; i < variants->records->size(); ++i)
            if (variants->records->position(i) > 0)
                return true;
        return false;
    }
    if (const auto* bed = std::get_if<BedContent>(&content.value))
        return !bed->regions.empty();
    return false;
}

} // namespace sorvid
