#include "engine/interpretation/ClinVarOtherTable.h"

#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MarkerKey.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace sorvid {

namespace {

constexpr std::string_view bases = "ACGT";

/// Whether text holds part (lower case) with letters compared without case; allocates nothing.
bool containsNoCase(std::string_view text, std::string_view part)
{
    if (part.size() > text.size())
        return false;
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < part.size()) {
            char c = text[at + i];
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            if (c != part[i])
                break;
            ++i;
        }
        if (i == part.size())
            return true;
    }
    return false;
}

/// The significance code: 0 uncertain, 3 benign/likely benign, 2 likely benign, 1 benign.
std::uint8_t significanceCode(std::string_view significance)
{
    if (containsNoCase(significance, "uncertain"))
        return 0;
    if (containsNoCase(significance, "benign/likely") || containsNoCase(significance, "benign/ likely"))
        return 3;
    if (containsNoCase(significance, "likely benign"))
        return 2;
    return 1;
}

std::uint32_t number32(std::string_view text)
{
    const auto value = parseUnsigned(text);
    if (!value || *value > std::numeric_limits<std::uint32_t>::max())
        return 0;
    return std::uint32_t(*value);
}

/// The first gene of "BRCA1, NBR2", blanks and tabs trimmed; empty for no gene.
std::string_view firstGene(std::string_view genes)
{
    while (!genes.empty()) {
        const std::size_t comma = genes.find(',');
        const std::string_view piece = genes.substr(0, comma);
        if (!piece.empty()) {
            std::size_t begin = 0;
            std::size_t end = piece.size();
            while (begin < end && (piece[begin] == ' ' || piece[begin] == '\t'))
                ++begin;
            while (end > begin && (piece[end - 1] == ' ' || piece[end - 1] == '\t'))
                --end;
            return piece.substr(begin, end - begin);
        }
        if (comma == std::string_view::npos)
            break;
        genes.remove_prefix(comma + 1);
    }
    return {};
}

void appendLittleEndian(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

FileStreamingError wrongFormat()
{
    return FileStreamingError::invalidFormat(QStringLiteral("ClinVar table: wrong format."));
}

FileStreamingError truncated()
{
    return FileStreamingError::invalidFormat(QStringLiteral("ClinVar table: truncated."));
}

std::string decimal(std::uint32_t value)
{
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace

std::uint16_t ClinVarOtherTable::Builder::geneIndex(std::string_view name)
{
    if (m_haveLastGene && name == m_lastGene)
        return m_lastGeneIndex;
    std::uint16_t index = 0;
    if (const auto found = m_geneIndex.find(name); found != m_geneIndex.end()) {
        index = found->second;
    } else if (m_genes.size() < mostGenes) {
        index = std::uint16_t(m_genes.size());
        m_genes.emplace_back(name);
        m_geneIndex.emplace(std::string(name), index);
    }
    m_lastGene.assign(name);
    m_lastGeneIndex = index;
    m_haveLastGene = true;
    return index;
}

void ClinVarOtherTable::Builder::add(const ClinVarEntry& entry)
{
    const int ref = baseIndex(entry.ref);
    const int alt = baseIndex(entry.alt);
    const auto key = clinVarKey(entry.chromosome, entry.position);
    if (ref < 0 || alt < 0 || !key)
        return;
    const std::uint16_t gene = geneIndex(firstGene(entry.gene));
    const std::uint32_t variation = number32(entry.variationID);
    const std::uint32_t rs = number32(entry.rsID);
    Record record{*key, {}};
    auto& b = record.bytes;
    b[0] = std::uint8_t(ref * 16 + alt);
    b[1] = significanceCode(entry.significance);
    b[2] = std::uint8_t(ClinVarEntry::stars(entry.reviewStatus));
    b[3] = std::uint8_t(gene & 0xFF);
    b[4] = std::uint8_t(gene >> 8);
    for (int i = 0; i < 4; ++i) {
        b[5 + i] = std::uint8_t((variation >> (8 * i)) & 0xFF);
        b[9 + i] = std::uint8_t((rs >> (8 * i)) & 0xFF);
    }
    b[13] = 0;
    m_records.push_back(record);
}

QByteArray ClinVarOtherTable::Builder::encoded()
{
    // The VCF comes sorted, so this is mostly a check.
    if (!std::is_sorted(m_records.begin(), m_records.end(),
                        [](const Record& a, const Record& b) { return a.key < b.key; }))
        std::stable_sort(m_records.begin(), m_records.end(),
                         [](const Record& a, const Record& b) { return a.key < b.key; });
    std::string geneText;
    for (std::size_t i = 0; i < m_genes.size(); ++i) {
        if (i > 0)
            geneText.push_back('\n');
        geneText.append(m_genes[i]);
    }
    QByteArray out;
    out.reserve(qsizetype(16 + geneText.size() + recordBytes * m_records.size()));
    out.append(magic.data(), qsizetype(magic.size()));
    appendLittleEndian(out, geneText.size(), 4);
    out.append(geneText.data(), qsizetype(geneText.size()));
    appendLittleEndian(out, m_records.size(), 4);
    for (const Record& record : m_records) {
        appendLittleEndian(out, record.key, 8);
        out.append(reinterpret_cast<const char*>(record.bytes.data()), qsizetype(record.bytes.size()));
    }
    return out;
}

ClinVarOtherTable::ClinVarOtherTable(std::string_view bytes, std::shared_ptr<const void> owner)
    : m_owner(std::move(owner))
    , m_bytes(bytes)
{
    if (bytes.size() < 16 || bytes.substr(0, magic.size()) != magic)
        throw wrongFormat();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint64_t geneBytes = le::u32(data + 8);
    if (bytes.size() < 16 + geneBytes)
        throw truncated();
    const std::string_view geneText = bytes.substr(12, geneBytes);
    std::size_t start = 0;
    while (true) {
        const std::size_t feed = geneText.find('\n', start);
        m_genes.emplace_back(geneText.substr(start, feed == std::string_view::npos ? feed : feed - start));
        if (feed == std::string_view::npos)
            break;
        start = feed + 1;
    }
    const std::uint64_t count = le::u32(data + 12 + geneBytes);
    m_recordsOffset = std::size_t(16 + geneBytes);
    if ((bytes.size() - m_recordsOffset) / recordBytes < count)
        throw truncated();
    m_count = std::size_t(count);
}

ClinVarOtherTable ClinVarOtherTable::fromBytes(const QByteArray& bytes)
{
    auto owner = std::make_shared<const QByteArray>(bytes);
    const std::string_view view(owner->constData(), std::size_t(owner->size()));
    return ClinVarOtherTable(view, std::move(owner));
}

std::uint64_t ClinVarOtherTable::keyAt(std::size_t index) const
{
    return le::u64(reinterpret_cast<const unsigned char*>(m_bytes.data()) + m_recordsOffset + index * recordBytes);
}

std::string_view ClinVarOtherTable::significanceText(int code)
{
    switch (std::clamp(code, 0, 3)) {
    case 0: return "Uncertain significance";
    case 1: return "Benign";
    case 2: return "Likely benign";
    default: return "Benign/Likely benign";
    }
}

std::string_view ClinVarOtherTable::reviewStatusText(int stars)
{
    switch (std::clamp(stars, 0, 4)) {
    case 0: return "no_assertion_criteria_provided";
    case 1: return "criteria_provided,_single_submitter";
    case 2: return "criteria_provided,_multiple_submitters,_no_conflicts";
    case 3: return "reviewed_by_expert_panel";
    default: return "practice_guideline";
    }
}

std::vector<ClinVarEntry> ClinVarOtherTable::entries(std::int64_t chromosome, std::int64_t position) const
{
    std::vector<ClinVarEntry> found;
    const auto key = clinVarKey(chromosome, position);
    if (!key)
        return found;
    std::size_t low = 0;
    std::size_t high = m_count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (keyAt(mid) < *key)
            low = mid + 1;
        else
            high = mid;
    }
    for (std::size_t i = low; i < m_count && keyAt(i) == *key; ++i) {
        const auto* r = reinterpret_cast<const unsigned char*>(m_bytes.data()) + m_recordsOffset + i * recordBytes;
        const int ref = r[8] >> 4;
        const int alt = r[8] & 0x0F;
        // A damaged allele byte names no base; guessing one could report a variant nobody carries.
        if (ref > 3 || alt > 3)
            continue;
        ClinVarEntry entry;
        entry.chromosome = chromosome;
        entry.position = position;
        entry.ref = bases[std::size_t(ref)];
        entry.alt = bases[std::size_t(alt)];
        entry.significance = significanceText(r[9]);
        entry.reviewStatus = reviewStatusText(r[10]);
        const std::size_t gene = std::size_t(r[11]) | (std::size_t(r[12]) << 8);
        if (gene < m_genes.size())
            entry.gene = m_genes[gene];
        entry.variationID = decimal(le::u32(r + 13));
        if (const std::uint32_t rs = le::u32(r + 17); rs != 0)
            entry.rsID = decimal(rs);
        entry.condition = "\xE2\x80\x94";
        found.push_back(std::move(entry));
    }
    return found;
}

} // namespace sorvid
