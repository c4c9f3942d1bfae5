#include "engine/coordinates/CytobandMap.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/ChromosomeNumber.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <algorithm>

namespace sorvid {

CytobandMap CytobandMap::parse(std::string_view text)
{
    CytobandMap map;
    std::array<std::string_view, 5> fields;
    std::string_view line;
    while (bytetext::takeLine(text, line)) {
        if (line.empty())
            continue;
        std::size_t count = 0;
        std::size_t start = 0;
        while (count < fields.size()) {
            const std::size_t tab = line.find('\t', start);
            fields[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        if (count < 5)
            continue;
        const auto chromosome = chromosomeNumber(fields[0]);
        const auto chromStart = parseInt64(fields[1]);
        const auto chromEnd = parseInt64(fields[2]);
        if (!chromosome || !chromStart || !chromEnd)
            continue;
        const auto first = checkedAdd(*chromStart, 1);
        if (!first)
            continue;
        map.bands[std::size_t(*chromosome - 1)].push_back(
            Band{*first, *chromEnd, decodeUtf8(fields[3]), decodeUtf8(fields[4])});
    }
    for (auto& list : map.bands)
        std::stable_sort(list.begin(), list.end(), [](const Band& a, const Band& b) { return a.start < b.start; });
    return map;
}

std::optional<std::pair<std::int64_t, std::int64_t>> CytobandMap::centromere(int chromosome) const
{
    if (chromosome < 1 || chromosome > 23)
        return std::nullopt;
    const Band* first = nullptr;
    const Band* last = nullptr;
    for (const Band& band : bands[std::size_t(chromosome - 1)]) {
        if (band.stain != QLatin1String("acen"))
            continue;
        if (!first)
            first = &band;
        last = &band;
    }
    if (!first || last->end < first->start)
        return std::nullopt;
    return std::pair{first->start, last->end};
}

std::optional<QString> CytobandMap::bandName(int chromosome, std::int64_t position) const
{
    if (chromosome < 1 || chromosome > 23)
        return std::nullopt;
    for (const Band& band : bands[std::size_t(chromosome - 1)]) {
        if (band.start <= position && position <= band.end)
            return (chromosome == 23 ? QStringLiteral("X") : QString::number(chromosome)) + band.name;
    }
    return std::nullopt;
}

std::int64_t CytobandMap::chromosome1End() const
{
    std::int64_t end = 0;
    for (const Band& band : bands[0])
        end = std::max(end, band.end);
    return end;
}

} // namespace sorvid
