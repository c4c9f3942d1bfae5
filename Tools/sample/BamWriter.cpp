#include "BamWriter.h"

#include "TextSink.h"

#include <stdexcept>

namespace sorvid::sample {

namespace {

constexpr int linearShift = 14; // 16 kb windows of the linear index
constexpr std::uint32_t pseudoBin = 37450;
constexpr std::uint16_t flagUnmapped = 4;

void appendLE(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

std::uint32_t cigarCode(char op)
{
    static const char ops[] = "MIDNSHP=X";
    for (std::uint32_t i = 0; i < 9; ++i)
        if (ops[i] == op)
            return i;
    throw std::logic_error("unknown CIGAR operation");
}

std::uint8_t baseCode(char base)
{
    switch (base) {
    case 'A': return 1;
    case 'C': return 2;
    case 'G': return 4;
    case 'T': return 8;
    default: return 15;
    }
}

} // namespace

std::int64_t referenceSpan(const Alignment& alignment)
{
    std::int64_t span = 0;
    for (const auto& [op, length] : alignment.cigar)
        if (op == 'M' || op == 'D' || op == 'N' || op == '=' || op == 'X')
            span += length;
    return span;
}

std::uint32_t regionToBin(std::int64_t begin, std::int64_t end)
{
    --end;
    if (begin >> 14 == end >> 14)
        return std::uint32_t(((1 << 15) - 1) / 7 + (begin >> 14));
    if (begin >> 17 == end >> 17)
        return std::uint32_t(((1 << 12) - 1) / 7 + (begin >> 17));
    if (begin >> 20 == end >> 20)
        return std::uint32_t(((1 << 9) - 1) / 7 + (begin >> 20));
    if (begin >> 23 == end >> 23)
        return std::uint32_t(((1 << 6) - 1) / 7 + (begin >> 23));
    if (begin >> 26 == end >> 26)
        return std::uint32_t(((1 << 3) - 1) / 7 + (begin >> 26));
    return 0;
}

BamWriter::BamWriter(const std::filesystem::path& path, const std::string& headerText,
                     const std::vector<ReferenceSequence>& references)
    : m_out(path)
    , m_index(references.size())
{
    std::string header = "BAM\1";
    appendLE(header, headerText.size(), 4);
    header += headerText;
    appendLE(header, references.size(), 4);
    for (const ReferenceSequence& reference : references) {
        appendLE(header, reference.name.size() + 1, 4);
        header += reference.name;
        header.push_back('\0');
        appendLE(header, std::uint64_t(reference.length), 4);
    }
    m_out.write(header.data(), header.size());
    // Alignments begin in a member of their own, as readers of the index expect.
    m_out.flush();
}

void BamWriter::add(const Alignment& a)
{
    const bool placed = a.reference >= 0 && a.position >= 0;
    const std::int64_t span = referenceSpan(a);
    const std::int64_t end = a.position + (span > 0 ? span : 1);
    const std::uint32_t bin = placed ? regionToBin(a.position, end) : 4680;
    if (a.name.size() + 1 > 255 || a.cigar.size() > 0xffff || a.bases.size() != a.qualities.size())
        throw std::logic_error("alignment out of range");

    std::string record;
    appendLE(record, 0, 4); // block size, set below
    appendLE(record, std::uint32_t(a.reference), 4);
    appendLE(record, std::uint32_t(a.position), 4);
    record.push_back(char(a.name.size() + 1));
    record.push_back(char(a.mapq));
    appendLE(record, bin, 2);
    appendLE(record, a.cigar.size(), 2);
    appendLE(record, a.flag, 2);
    appendLE(record, a.bases.size(), 4);
    appendLE(record, std::uint32_t(-1), 4); // no mate
    appendLE(record, std::uint32_t(-1), 4);
    appendLE(record, 0, 4);
    record += a.name;
    record.push_back('\0');
    for (const auto& [op, length] : a.cigar)
        appendLE(record, (length << 4) | cigarCode(op), 4);
    for (std::size_t i = 0; i < a.bases.size(); i += 2) {
        const std::uint8_t high = baseCode(a.bases[i]);
        const std::uint8_t low = i + 1 < a.bases.size() ? baseCode(a.bases[i + 1]) : 0;
        record.push_back(char((high << 4) | low));
    }
    record += a.qualities;
    const std::uint32_t blockSize = std::uint32_t(record.size() - 4);
    for (int i = 0; i < 4; ++i)
        record[std::size_t(i)] = char((blockSize >> (8 * i)) & 0xff);

    m_out.keepTogether(record.size());
    const std::uint64_t start = m_out.virtualOffset();
    m_out.write(record.data(), record.size());
    const std::uint64_t stop = m_out.virtualOffset();

    if (!placed) {
        ++m_noCoordinate;
        return;
    }
    ReferenceIndex& index = m_index.at(std::size_t(a.reference));
    auto& chunks = index.bins[bin];
    if (!chunks.empty() && chunks.back().second == start)
        chunks.back().second = stop;
    else
        chunks.emplace_back(start, stop);
    const std::size_t lastWindow = std::size_t((end - 1) >> linearShift);
    if (index.linear.size() <= lastWindow)
        index.linear.resize(lastWindow + 1, ~std::uint64_t(0));
    for (std::size_t w = std::size_t(a.position >> linearShift); w <= lastWindow; ++w)
        if (index.linear[w] == ~std::uint64_t(0))
            index.linear[w] = start;
    index.first = std::min(index.first, start);
    index.last = stop;
    ++((a.flag & flagUnmapped) ? index.unmapped : index.mapped);
}

void BamWriter::close(const std::filesystem::path& indexPath)
{
    m_out.close();
    std::string bai = "BAI\1";
    appendLE(bai, m_index.size(), 4);
    for (ReferenceIndex& index : m_index) {
        if (index.mapped + index.unmapped == 0) {
            appendLE(bai, 0, 4);
            appendLE(bai, 0, 4);
            continue;
        }
        appendLE(bai, index.bins.size() + 1, 4);
        for (const auto& [bin, chunks] : index.bins) {
            appendLE(bai, bin, 4);
            appendLE(bai, chunks.size(), 4);
            for (const auto& [from, to] : chunks) {
                appendLE(bai, from, 8);
                appendLE(bai, to, 8);
            }
        }
        appendLE(bai, pseudoBin, 4);
        appendLE(bai, 2, 4);
        appendLE(bai, index.first, 8);
        appendLE(bai, index.last, 8);
        appendLE(bai, index.mapped, 8);
        appendLE(bai, index.unmapped, 8);
        // A window that no read overlaps takes the offset of the next window that one does: no read of a query
        // starting there can lie before it.
        std::uint64_t next = index.last;
        for (auto it = index.linear.rbegin(); it != index.linear.rend(); ++it) {
            if (*it == ~std::uint64_t(0))
                *it = next;
            next = *it;
        }
        appendLE(bai, index.linear.size(), 4);
        for (std::uint64_t offset : index.linear)
            appendLE(bai, offset, 8);
    }
    appendLE(bai, m_noCoordinate, 8);

    writeWholeFile(indexPath, bai);
}

} // namespace sorvid::sample
