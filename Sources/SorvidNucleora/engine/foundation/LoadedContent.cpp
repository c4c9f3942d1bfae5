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

void VariantList::keep(std::size_t bytes)
{
    if (bytes > m_largestBytes - m_keptBytes)
        throw FileStreamingError::keptTooMuch(m_largestBytes);
    m_keptBytes += bytes;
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
    bool longText = false;
    for (std::string_view s : slots) {
        total += s.size();
        longText = longText || s.size() > std::numeric_limits<std::uint16_t>::max();
    }

    // Files name few chromosomes; the last one used is almost always the next one.
    std::size_t chrom = m_chromosomes.size();
    if (m_size > 0 && m_chromosomes[row(m_size - 1).chromosome] == fields.chromosome) {
        chrom = row(m_size - 1).chromosome;
    } else {
        for (std::size_t i = 0; i < m_chromosomes.size(); ++i)
            if (m_chromosomes[i] == fields.chromosome) {
                chrom = i;
                break;
            }
    }

    // Everything the row needs is counted against the bound before any of it is taken.
    const bool newChromosome = chrom == m_chromosomes.size();
    if (newChromosome && m_chromosomes.size() >= std::numeric_limits<std::uint16_t>::max())
        throw FileStreamingError::invalidFormat(QStringLiteral("zu viele verschiedene Chromosomen"));
    const bool newRowBlock = m_size == m_rowBlocks.size() * rowBlockRows;
    const bool newTextBlock = !longText && (m_textBlocks.empty() || m_textUsed + total > textBlockBytes);
    if (newTextBlock && m_textBlocks.size() > (std::numeric_limits<std::uint32_t>::max() >> textBlockBits))
        throw FileStreamingError::invalidFormat(QStringLiteral("zu viele Daten für eine Datei"));
    std::size_t needed = 0;
    if (newChromosome)
        needed += sizeof(std::string) + fields.chromosome.size();
    if (newRowBlock)
        needed += rowBlockRows * sizeof(Row);
    if (newTextBlock)
        needed += textBlockBytes;
    if (longText)
        needed += sizeof(LongTexts) + total;
    keep(needed);

    if (newChromosome)
        m_chromosomes.emplace_back(fields.chromosome);
    if (newRowBlock)
        m_rowBlocks.push_back(std::make_unique_for_overwrite<Row[]>(rowBlockRows));

    Row& added = m_rowBlocks.back()[m_size & (rowBlockRows - 1)];
    added = Row{};
    added.position = fields.position;
    added.offset = fields.location.offset;
    added.length = fields.location.length;
    added.quality = fields.quality.value_or(0.0);
    added.chromosome = std::uint16_t(chrom);
    added.flags = std::uint8_t((fields.isNoCall ? noCallFlag : 0) | (fields.quality ? qualityFlag : 0)
                               | (fields.filter ? filterFlag : 0) | (longText ? longTextFlag : 0));
    if (longText) {
        LongTexts& texts = m_longTexts.emplace_back();
        texts.text.reserve(total);
        for (int i = 0; i < slotCount; ++i) {
            texts.lengths[i] = std::uint32_t(slots[i].size());
            texts.text.append(slots[i]);
        }
        added.text = std::uint32_t(m_longTexts.size() - 1);
    } else {
        if (newTextBlock) {
            m_textBlocks.push_back(std::make_unique_for_overwrite<char[]>(textBlockBytes));
            m_textUsed = 0;
        }
        added.text = std::uint32_t(((m_textBlocks.size() - 1) << textBlockBits) | m_textUsed);
        char* out = m_textBlocks.back().get() + m_textUsed;
        for (int i = 0; i < slotCount; ++i) {
            added.lengths[i] = std::uint16_t(slots[i].size());
            std::copy(slots[i].begin(), slots[i].end(), out);
            out += slots[i].size();
        }
        m_textUsed += total;
    }
    ++m_size;
}

std::string_view VariantList::text(std::size_t index, int slot) const
{
    const Row& r = row(index);
    if (r.flags & longTextFlag) {
        const LongTexts& texts = m_longTexts[r.text];
        std::size_t start = 0;
        for (int i = 0; i < slot; ++i)
            start += texts.lengths[i];
        return std::string_view(texts.text).substr(start, texts.lengths[slot]);
    }
    const char* start = m_textBlocks[r.text >> textBlockBits].get() + (r.text & (textBlockBytes - 1));
    for (int i = 0; i < slot; ++i)
        start += r.lengths[i];
    return {start, r.lengths[slot]};
}

std::string_view VariantList::chromosome(std::size_t index) const
{
    return m_chromosomes[row(index).chromosome];
}

GenomicVariantRecord VariantList::operator[](std::size_t index) const
{
    const Row& row = this->row(index);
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
    if (!text(index, 5).empty())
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
