#include "engine/foundation/LoadedContent.h"

#include "engine/foundation/FileStreamingError.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>
#include <limits>

namespace sorvid {

const DatasetSummary& LoadedContent::summary() const
{
    return std::visit([](const auto& content) -> const DatasetSummary& { return content.summary; }, value);
}

void VariantList::reserve(std::size_t rows)
{
    reserve(rows, rows * 16);
}

void VariantList::reserve(std::size_t rows, std::size_t textBytes)
{
    m_rows.reserve(std::min(rows, m_largestRows));
    m_arena.reserve(std::min<std::size_t>(textBytes, std::numeric_limits<std::uint32_t>::max()));
}

void VariantList::append(const Fields& fields)
{
    const std::string_view slots[slotCount] = {fields.name,
                                               fields.reference,
                                               fields.alternative,
                                               fields.genotype,
                                               fields.filter.value_or(std::string_view()),
                                               fields.extraKey,
                                               fields.extraValue};
    std::size_t total = 0;
    for (std::string_view s : slots)
        total += s.size();
    if (m_arena.size() + total > std::numeric_limits<std::uint32_t>::max())
        throw FileStreamingError::invalidFormat(QStringLiteral("zu viele Daten für eine Datei"));
    if (m_rows.size() >= m_largestRows)
        throw FileStreamingError::invalidFormat(
            QStringLiteral("mehr als %1 Datensätze in einer Datei").arg(qulonglong(m_largestRows)));
    // Grow by doubling, but never past the bound: the last step would reserve up to twice what is allowed.
    if (m_rows.size() == m_rows.capacity())
        m_rows.reserve(std::min(std::max<std::size_t>(2 * m_rows.capacity(), 1024), m_largestRows));

    Row row{};
    row.position = fields.position;
    row.offset = fields.location.offset;
    row.length = fields.location.length;
    row.text = std::uint32_t(m_arena.size());
    row.quality = fields.quality.value_or(0.0);
    bool longText = false;
    for (int i = 0; i < slotCount; ++i) {
        longText = longText || slots[i].size() > std::numeric_limits<std::uint16_t>::max();
        row.lengths[i] = std::uint16_t(slots[i].size());
        m_arena.append(slots[i]);
    }
    if (longText) {
        LongLengths lengths{m_rows.size(), {}};
        for (int i = 0; i < slotCount; ++i)
            lengths.lengths[i] = std::uint32_t(slots[i].size());
        m_longLengths.push_back(lengths);
    }
    // Files name few chromosomes; the last one used is almost always the next one.
    std::size_t chrom = m_chromosomes.size();
    if (!m_rows.empty() && m_chromosomes[m_rows.back().chromosome] == fields.chromosome) {
        chrom = m_rows.back().chromosome;
    } else {
        for (std::size_t i = 0; i < m_chromosomes.size(); ++i)
            if (m_chromosomes[i] == fields.chromosome) {
                chrom = i;
                break;
            }
        if (chrom == m_chromosomes.size()) {
            if (m_chromosomes.size() >= std::numeric_limits<std::uint16_t>::max())
                throw FileStreamingError::invalidFormat(QStringLiteral("zu viele verschiedene Chromosomen"));
            m_chromosomes.emplace_back(fields.chromosome);
        }
    }
    row.chromosome = std::uint16_t(chrom);
    row.flags = std::uint8_t((fields.isNoCall ? noCallFlag : 0) | (fields.quality ? qualityFlag : 0)
                             | (fields.filter ? filterFlag : 0) | (longText ? longTextFlag : 0));
    m_rows.push_back(row);
}

std::uint32_t VariantList::slotLength(std::size_t index, int slot) const
{
    const Row& row = m_rows[index];
    if (!(row.flags & longTextFlag))
        return row.lengths[slot];
    const auto found = std::lower_bound(m_longLengths.begin(), m_longLengths.end(), index,
                                        [](const LongLengths& entry, std::size_t value) { return entry.row < value; });
    return found->lengths[slot];
}

std::string_view VariantList::text(std::size_t index, int slot) const
{
    std::size_t start = m_rows[index].text;
    for (int i = 0; i < slot; ++i)
        start += slotLength(index, i);
    return std::string_view(m_arena).substr(start, slotLength(index, slot));
}

std::string_view VariantList::chromosome(std::size_t index) const
{
    return m_chromosomes[m_rows[index].chromosome];
}

GenomicVariantRecord VariantList::operator[](std::size_t index) const
{
    const Row& row = m_rows[index];
    GenomicVariantRecord record;
    record.id = std::int64_t(index);
    record.name = std::string(text(index, 0));
    record.chromosome = std::string(chromosome(index));
    record.position = row.position;
    record.reference = std::string(text(index, 1));
    record.alternative = std::string(text(index, 2));
    record.genotype = std::string(text(index, 3));
    record.isNoCall = row.flags & noCallFlag;
    if (row.flags & qualityFlag)
        record.quality = row.quality;
    if (row.flags & filterFlag)
        record.filter = std::string(text(index, 4));
    record.location = {row.offset, row.length};
    if (slotLength(index, 5) > 0)
        record.extraFields.emplace(std::string(text(index, 5)), std::string(text(index, 6)));
    return record;
}

} // namespace sorvid

namespace {

/// Zero and negative zero compare equal, so they must hash alike.
double hashableDouble(double value)
{
    return value == 0.0 ? 0.0 : value;
}

QByteArrayView bytes(const std::string& text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

std::size_t hashLocation(std::size_t seed, const sorvid::LineLocation& location)
{
    return qHashMulti(seed, location.offset, location.length);
}

template <typename T, typename Hash>
std::size_t hashOptional(std::size_t seed, const std::optional<T>& value, Hash hashValue)
{
    if (!value)
        return qHashMulti(seed, 0);
    return hashValue(qHashMulti(seed, 1), *value);
}

std::size_t hashText(std::size_t seed, const QString& text)
{
    return qHashMulti(seed, text);
}

std::size_t hashNumber(std::size_t seed, double value)
{
    return qHashMulti(seed, hashableDouble(value));
}

} // namespace

std::size_t std::hash<sorvid::GenomicVariantRecord>::operator()(const sorvid::GenomicVariantRecord& r) const
{
    std::size_t seed = qHashMulti(0, r.id, bytes(r.name), bytes(r.chromosome), r.position, bytes(r.reference),
                                  bytes(r.alternative), bytes(r.genotype), r.isNoCall);
    seed = hashOptional(seed, r.quality, hashNumber);
    seed =
        hashOptional(seed, r.filter, [](std::size_t s, const std::string& text) { return qHashMulti(s, bytes(text)); });
    seed = hashLocation(seed, r.location);
    seed = qHashMulti(seed, r.extraFields.size());
    for (const auto& [key, value] : r.extraFields)
        seed = qHashMulti(seed, bytes(key), bytes(value));
    return seed;
}

std::size_t std::hash<sorvid::BEDRegionRecord>::operator()(const sorvid::BEDRegionRecord& r) const
{
    std::size_t seed = qHashMulti(0, r.id, r.chromosome, r.chromStart, r.chromEnd);
    seed = hashOptional(seed, r.name, hashText);
    seed = hashOptional(seed, r.score, hashNumber);
    seed = hashOptional(seed, r.strand, hashText);
    return hashLocation(seed, r.location);
}

std::size_t std::hash<sorvid::FASTASequenceRecord>::operator()(const sorvid::FASTASequenceRecord& r) const
{
    return qHashMulti(0, r.id, r.header, r.name, r.length, hashableDouble(r.gcRatio), r.unknownCount, r.sequencePreview,
                      r.totalLines);
}

std::size_t std::hash<sorvid::BAMReferenceSequence>::operator()(const sorvid::BAMReferenceSequence& r) const
{
    return qHashMulti(0, r.name, r.length);
}
