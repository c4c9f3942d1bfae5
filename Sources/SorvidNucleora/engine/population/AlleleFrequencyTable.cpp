#include "engine/population/AlleleFrequencyTable.h"

#include "engine/coordinates/ByteFields.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MarkerKey.h"
#include "platform/files/MappedFile.h"

#include <cmath>
#include <cstring>

namespace sorvid {

namespace {

constexpr char basesByCode[] = {'A', 'C', 'G', 'T'};
constexpr std::int64_t largestPosition = 0xFFFFFFFFll;

/// The INFO keys of the six frequencies, in record order.
constexpr std::string_view frequencyKeys[AlleleFrequencyTable::frequencyCount] = {"AF",     "AFR_AF", "AMR_AF",
                                                                                  "EAS_AF", "EUR_AF", "SAS_AF"};

const unsigned char* unsignedBytes(std::string_view bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

} // namespace

AlleleFrequencyTable::Held AlleleFrequencyTable::hold(QByteArray data)
{
    auto owned = std::make_shared<const QByteArray>(std::move(data));
    const std::string_view bytes(owned->constData(), std::size_t(owned->size()));
    return {std::move(owned), bytes};
}

AlleleFrequencyTable::AlleleFrequencyTable(QByteArray data)
    : AlleleFrequencyTable(hold(std::move(data)))
{
}

AlleleFrequencyTable::AlleleFrequencyTable(std::shared_ptr<const MappedFile> file)
    : AlleleFrequencyTable(Held{file, file ? file->bytes() : std::string_view()})
{
}

AlleleFrequencyTable::AlleleFrequencyTable(Held held)
    : m_owner(std::move(held.owner))
    , m_bytes(held.bytes)
{
    if (m_bytes.size() < magic.size() || m_bytes.substr(0, magic.size()) != magic)
        throw FileStreamingError::invalidFormat(QStringLiteral("Allele frequencies: wrong format."));
    std::size_t cursor = magic.size();
    for (Block& block : m_offsets) {
        if (m_bytes.size() - cursor < 4)
            throw FileStreamingError::invalidFormat(QStringLiteral("Allele frequencies: truncated."));
        const std::uint32_t n = le::u32(unsignedBytes(m_bytes) + cursor);
        block = {cursor + 4, n};
        // 4 + 11 n fits easily in 64 bits; compared against what is left so that nothing can wrap.
        const std::uint64_t length = 4 + std::uint64_t(n) * (4 + recordBytes);
        if (length > m_bytes.size() - cursor)
            throw FileStreamingError::invalidFormat(QStringLiteral("Allele frequencies: truncated."));
        cursor += std::size_t(length);
    }
}

std::int64_t AlleleFrequencyTable::siteCount() const
{
    std::int64_t total = 0;
    for (const Block& block : m_offsets)
        total += block.count;
    return total;
}

std::uint32_t AlleleFrequencyTable::position(int chromosome, std::uint32_t index) const
{
    return le::u32(unsignedBytes(m_bytes) + m_offsets[std::size_t(chromosome - 1)].offset + 4 * std::size_t(index));
}

std::optional<AlleleFrequencyTable::Site> AlleleFrequencyTable::site(int chromosome, std::int64_t position) const
{
    if (chromosome < 1 || chromosome > chromosomeCount || position < 1 || position > largestPosition)
        return std::nullopt;
    const Block& block = m_offsets[std::size_t(chromosome - 1)];
    if (block.count == 0)
        return std::nullopt;
    const unsigned char* positions = unsignedBytes(m_bytes) + block.offset;
    const auto wanted = std::uint32_t(position);
    std::int64_t low = 0;
    std::int64_t high = std::int64_t(block.count) - 1;
    while (low <= high) {
        const std::int64_t middle = (low + high) / 2;
        const std::uint32_t value = le::u32(positions + 4 * middle);
        if (value == wanted) {
            const unsigned char* record = positions + 4 * std::size_t(block.count) + recordBytes * std::size_t(middle);
            Site site;
            site.ref = basesByCode[(record[0] >> 4) & 3];
            site.alt = basesByCode[record[0] & 3];
            for (int i = 0; i < frequencyCount; ++i)
                site.frequencies[std::size_t(i)] = record[1 + i] / double(quantumSteps);
            return site;
        }
        if (value < wanted)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return std::nullopt;
}

std::optional<int> AlleleFrequencyTable::Builder::baseCode(char base)
{
    const int index = baseIndex(base);
    if (index < 0)
        return std::nullopt;
    return index;
}

std::uint8_t AlleleFrequencyTable::Builder::quantize(double frequency)
{
    // std::round rounds halves away from zero; NaN never reaches here (the reader refuses it).
    const double q = std::round(frequency * quantumSteps);
    if (q <= 0)
        return 0;
    if (q >= quantumSteps)
        return quantumSteps;
    return std::uint8_t(q);
}

void AlleleFrequencyTable::Builder::add(std::string_view line)
{
    if (line.empty() || line.front() == '#')
        return;
    // The first eight tab-separated fields, found in place: CHROM POS ID REF ALT QUAL FILTER INFO.
    std::string_view fields[8];
    std::size_t start = 0;
    for (int i = 0; i < 8; ++i) {
        if (start > line.size())
            return; // fewer than eight fields
        const void* tab = std::memchr(line.data() + start, '\t', line.size() - start);
        const std::size_t end = tab ? std::size_t(static_cast<const char*>(tab) - line.data()) : line.size();
        fields[i] = line.substr(start, end - start);
        start = end + 1;
    }

    const auto chromosome = ByteFields::chromosome(fields[0]);
    if (!chromosome)
        return;
    const auto position = ByteFields::integer(fields[1]);
    // Positions of 2^32 and more do not fit the file's 32-bit positions.
    if (!position || *position < 1 || *position > largestPosition)
        return;
    if (fields[3].size() != 1 || fields[4].size() != 1)
        return;
    const auto ref = baseCode(fields[3].front());
    const auto alt = baseCode(fields[4].front());
    if (!ref || !alt)
        return;

    // One pass over INFO; of several entries with one key the first counts. ByteFields::number gives
    // finite values only: "nan", "inf" and overflowing exponents are refused.
    std::array<double, frequencyCount> frequencies{};
    std::array<bool, frequencyCount> found{};
    int missing = frequencyCount;
    std::string_view info = fields[7];
    while (missing > 0 && !info.empty()) {
        const std::size_t end = info.find(';');
        const std::string_view entry = info.substr(0, end);
        info = end == std::string_view::npos ? std::string_view() : info.substr(end + 1);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = entry.substr(0, equals);
        for (int i = 0; i < frequencyCount; ++i) {
            if (found[std::size_t(i)] || key != frequencyKeys[i])
                continue;
            const auto value = ByteFields::number(entry.substr(equals + 1));
            if (!value)
                return;
            frequencies[std::size_t(i)] = *value;
            found[std::size_t(i)] = true;
            --missing;
            break;
        }
    }
    if (missing > 0)
        return;
    bool informative = false;
    for (int i = 1; i < frequencyCount; ++i) {
        const double f = frequencies[std::size_t(i)];
        if (std::min(f, 1 - f) >= minimumMinorFrequency)
            informative = true;
    }
    if (!informative)
        return;

    auto& positions = m_positions[std::size_t(*chromosome - 1)];
    const auto value = std::uint32_t(*position);
    if (!positions.empty() && positions.back() >= value)
        return;
    positions.push_back(value);
    auto& payload = m_payloads[std::size_t(*chromosome - 1)];
    payload.push_back(std::uint8_t(*ref * 16 + *alt));
    for (const double f : frequencies)
        payload.push_back(quantize(f));
    ++m_kept;
}

QByteArray AlleleFrequencyTable::Builder::encoded() const
{
    qsizetype size = qsizetype(magic.size());
    for (std::size_t c = 0; c < chromosomeCount; ++c)
        size += qsizetype(4 + 4 * m_positions[c].size() + m_payloads[c].size());
    QByteArray out(size, Qt::Uninitialized);
    char* cursor = out.data();
    auto putU32 = [&](std::uint32_t value) {
        const unsigned char bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                        std::uint8_t(value >> 24)};
        std::memcpy(cursor, bytes, 4);
        cursor += 4;
    };
    std::memcpy(cursor, magic.data(), magic.size());
    cursor += magic.size();
    for (std::size_t c = 0; c < chromosomeCount; ++c) {
        putU32(std::uint32_t(m_positions[c].size()));
        for (const std::uint32_t position : m_positions[c])
            putU32(position);
        if (!m_payloads[c].empty())
            std::memcpy(cursor, m_payloads[c].data(), m_payloads[c].size());
        cursor += m_payloads[c].size();
    }
    return out;
}

} // namespace sorvid
