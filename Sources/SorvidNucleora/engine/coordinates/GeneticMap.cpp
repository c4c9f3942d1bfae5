#include "engine/coordinates/GeneticMap.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LittleEndian.h"
#include "platform/text/Numbers.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace sorvid {

namespace {

constexpr std::string_view magic = "SNMAP1";

void appendU32(QByteArray& out, std::uint32_t value)
{
    const char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                           char((value >> 24) & 0xFF)};
    out.append(bytes, 4);
}

} // namespace

bool GeneticMap::operator==(const GeneticMap& other) const
{
    // Bit for bit, so that a round trip through the cache file is judged exactly.
    for (int c = 0; c < chromosomeCount; ++c) {
        if (positions[std::size_t(c)] != other.positions[std::size_t(c)])
            return false;
        const auto& a = centiMorgans[std::size_t(c)];
        const auto& b = other.centiMorgans[std::size_t(c)];
        if (a.size() != b.size() || (!a.empty() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) != 0))
            return false;
    }
    return true;
}

std::optional<double> GeneticMap::centiMorgan(int chromosome, std::int64_t position) const
{
    if (chromosome < 1 || chromosome > chromosomeCount)
        return std::nullopt;
    const auto& p = positions[std::size_t(chromosome - 1)];
    const auto& m = centiMorgans[std::size_t(chromosome - 1)];
    if (p.empty() || m.size() != p.size())
        return std::nullopt;
    if (position <= p.front())
        return double(m.front());
    if (position >= p.back())
        return double(m.back());
    std::size_t low = 0;
    std::size_t high = p.size() - 1;
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (position < p[middle])
            high = middle;
        else
            low = middle;
    }
    const double x0 = p[low], x1 = p[high], y0 = m[low], y1 = m[high];
    if (!(x0 < x1))
        return y0;
    return (double(position) - x0) / (x1 - x0) * (y1 - y0) + y0;
}

QByteArray GeneticMap::encoded() const
{
    QByteArray out(magic.data(), qsizetype(magic.size()));
    for (int c = 0; c < chromosomeCount; ++c) {
        const auto& p = positions[std::size_t(c)];
        const auto& m = centiMorgans[std::size_t(c)];
        appendU32(out, std::uint32_t(p.size()));
        for (std::int32_t value : p)
            appendU32(out, std::uint32_t(value));
        for (float value : m)
            appendU32(out, std::bit_cast<std::uint32_t>(value));
    }
    return out;
}

std::int64_t GeneticMap::encodedSize() const
{
    std::int64_t size = std::int64_t(magic.size());
    for (int c = 0; c < chromosomeCount; ++c)
        size += 4 + 8 * std::int64_t(positions[std::size_t(c)].size());
    return size;
}

GeneticMap GeneticMap::decode(std::string_view bytes)
{
    if (bytes.size() < magic.size() || bytes.substr(0, magic.size()) != magic)
        throw FileStreamingError::invalidFormat(QStringLiteral("Genetic map: wrong format."));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t offset = magic.size();
    GeneticMap map;
    for (int c = 0; c < chromosomeCount; ++c) {
        if (bytes.size() - offset < 4)
            throw FileStreamingError::invalidFormat(QStringLiteral("Genetic map: truncated."));
        const std::uint64_t n = le::u32(data + offset);
        offset += 4;
        if (std::uint64_t(bytes.size() - offset) < 8 * n)
            throw FileStreamingError::invalidFormat(QStringLiteral("Genetic map: truncated."));
        auto& p = map.positions[std::size_t(c)];
        auto& m = map.centiMorgans[std::size_t(c)];
        p.resize(std::size_t(n));
        m.resize(std::size_t(n));
        for (std::size_t i = 0; i < n; ++i)
            p[i] = le::i32(data + offset + 4 * i);
        offset += 4 * std::size_t(n);
        for (std::size_t i = 0; i < n; ++i) {
            m[i] = std::bit_cast<float>(le::u32(data + offset + 4 * i));
            // A NaN or infinity here would spread into every segment measured on this chromosome.
            if (!std::isfinite(m[i]))
                throw FileStreamingError::invalidFormat(QStringLiteral("Genetic map: damaged."));
        }
        offset += 4 * std::size_t(n);
    }
    return map;
}

std::optional<GeneticMap::PlinkChromosome> GeneticMap::parsePlink(std::string_view text)
{
    PlinkChromosome result;
    std::array<std::string_view, 4> fields;
    std::string_view line;
    while (bytetext::takeLine(text, line)) {
        if (bytetext::splitAtBlankRuns(line, fields) < 4)
            continue;
        const auto cM = parseFiniteDouble(fields[2]);
        const auto position = parseInt64(fields[3]);
        if (!cM || !position || *position < std::numeric_limits<std::int32_t>::min()
            || *position > std::numeric_limits<std::int32_t>::max())
            continue;
        const float value = float(*cM);
        if (!std::isfinite(value))
            continue;
        if (result.chromosome == 0) {
            if (fields[0] == "X" || fields[0] == "23") {
                result.chromosome = 23;
            } else if (const auto number = parseInt64(fields[0]); number && *number >= std::numeric_limits<int>::min()
                                                                  && *number <= std::numeric_limits<int>::max()) {
                result.chromosome = int(*number);
            }
        }
        if (!result.positions.empty() && result.positions.back() >= *position)
            continue;
        result.positions.push_back(std::int32_t(*position));
        result.cM.push_back(value);
    }
    if (result.chromosome < 1 || result.chromosome > chromosomeCount || result.positions.size() < minimumPoints)
        return std::nullopt;
    return result;
}

void GeneticMap::add(std::string_view plinkText)
{
    auto parsed = parsePlink(plinkText);
    if (!parsed)
        return;
    positions[std::size_t(parsed->chromosome - 1)] = std::move(parsed->positions);
    centiMorgans[std::size_t(parsed->chromosome - 1)] = std::move(parsed->cM);
}

void GeneticMap::requireAutosomes() const
{
    for (int c = 0; c < 22; ++c)
        if (positions[std::size_t(c)].empty())
            throw FileStreamingError::invalidFormat(
                QStringLiteral("The genetic map is incomplete (chromosomes 1–22 are required)."));
}

GeneticMap GeneticMap::build(const std::vector<std::string_view>& plinkTexts)
{
    GeneticMap map;
    for (std::string_view text : plinkTexts)
        map.add(text);
    map.requireAutosomes();
    return map;
}

} // namespace sorvid
