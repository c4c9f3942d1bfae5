#include "engine/foundation/BAMPileup.h"

#include "engine/foundation/BAIIndex.h"
#include "engine/foundation/BAIIndexReader.h"
#include "engine/foundation/BAMHeaderReader.h"
#include "engine/foundation/BGZFStream.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/IntervalSet.h"
#include "engine/foundation/LittleEndian.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/TextUtil.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace sorvid {

namespace {

constexpr std::uint32_t smallestRecord = 32;
constexpr std::uint32_t largestRecord = 9999999;
constexpr int qualityNotStored = 255;
constexpr int qualityWhenNotStored = 99;
constexpr std::int64_t uncoveredRowKey = 10000;

constexpr std::uint16_t flagReverse = 0x10;
constexpr std::uint16_t flagUnmapped = 0x4;
constexpr std::uint16_t flagSecondary = 0x100;
constexpr std::uint16_t flagQCFail = 0x200;
constexpr std::uint16_t flagDuplicate = 0x400;
constexpr std::uint16_t flagSupplementary = 0x800;
constexpr std::uint16_t flagMateBits = 0xC0;

enum CigarOp { opM = 0, opI = 1, opD = 2, opN = 3, opS = 4, opEqual = 7, opX = 8 };

FileStreamingError badRecord()
{
    return FileStreamingError::invalidFormat(QStringLiteral("Ungültiger BAM-Datensatz."));
}

} // namespace

QString PileupRequest::id() const
{
    return toQString(bam) + u'#' + chromosome + u'#' + QString::number(position);
}

std::int64_t PileupResult::depth() const
{
    std::int64_t total = 0;
    for (const auto& [base, count] : counts)
        total += count;
    return total;
}

namespace BAMPileup {

Accumulator::Accumulator(std::int64_t reference, const QString& chromosome, std::int64_t position)
    : m_reference(reference)
    , m_chromosome(chromosome)
    , m_position(position)
    , m_p0(position - 1)
    , m_beg(std::max<std::int64_t>(0, position - 1 - windowFlank))
    , m_end(position + windowFlank)
{
}

bool Accumulator::add(std::span<const unsigned char> record)
{
    if (record.size() < smallestRecord)
        throw badRecord();
    const unsigned char* r = record.data();
    const std::int64_t refID = le::i32(r);
    const std::int64_t pos = le::i32(r + 4);
    if (refID != m_reference || pos >= m_end)
        return false;

    const std::int64_t nameLength = r[8];
    const int mapq = r[9];
    const std::int64_t cigarCount = le::u16(r + 12);
    const std::uint16_t flag = le::u16(r + 14);
    const std::int64_t seqLength = le::i32(r + 16);
    // The name carries its terminating NUL, so it is at least one byte; a mapped record starts at 0 or later.
    if (nameLength < 1 || seqLength < 0 || pos < -1)
        throw badRecord();
    const std::int64_t cigarOffset = 32 + nameLength;
    const std::int64_t seqOffset = cigarOffset + 4 * cigarCount;
    const std::int64_t qualOffset = seqOffset + (seqLength + 1) / 2;
    if (std::int64_t(record.size()) < qualOffset + seqLength)
        throw badRecord();

    if (flag & (flagUnmapped | flagSecondary | flagQCFail | flagSupplementary))
        return true;
    if (flag & flagDuplicate) {
        ++m_duplicates;
        return true;
    }

    const std::string_view nameBytes(reinterpret_cast<const char*>(r + 32), std::size_t(nameLength - 1));
    std::string key;
    key.reserve(nameBytes.size() + 16);
    key.append(nameBytes)
        .append("#")
        .append(std::to_string(flag & flagMateBits))
        .append("#")
        .append(std::to_string(pos));
    if (!m_seenRecords.insert(std::move(key)).second)
        return true;
    if (cigarCount == 0)
        return true;

    m_window.assign(std::size_t(m_end - m_beg), ' ');
    bool overlaps = false;
    std::optional<char> target;
    int targetQuality = qualityWhenNotStored;
    auto baseAt = [&](std::int64_t q) {
        const unsigned char packed = r[seqOffset + q / 2];
        return seqAlphabet[(q % 2 == 0) ? (packed >> 4) : (packed & 15)];
    };

    std::int64_t ref = pos;
    std::int64_t q = 0;
    for (std::int64_t c = 0; c < cigarCount; ++c) {
        const std::uint32_t value = le::u32(r + cigarOffset + 4 * c);
        const int op = int(value & 15);
        const std::int64_t length = value >> 4;
        // Only the steps inside the window matter: a long operation is clipped, never walked base by base.
        const std::int64_t from = std::clamp<std::int64_t>(m_beg - ref, 0, length);
        const std::int64_t to = std::clamp<std::int64_t>(m_end - ref, 0, length);
        switch (op) {
        case opM:
        case opEqual:
        case opX:
            for (std::int64_t i = from; i < to; ++i) {
                const std::int64_t column = ref + i - m_beg;
                const std::int64_t read = q + i;
                overlaps = true;
                const char base = read < seqLength ? baseAt(read) : 'N';
                m_window[std::size_t(column)] = base;
                if (ref + i == m_p0) {
                    target = base;
                    if (read < seqLength) {
                        const int quality = r[qualOffset + read];
                        targetQuality = quality == qualityNotStored ? qualityWhenNotStored : quality;
                    } else {
                        targetQuality = 0;
                    }
                }
            }
            ref += length;
            q += length;
            break;
        case opD:
        case opN:
            for (std::int64_t i = from; i < to; ++i) {
                overlaps = true;
                m_window[std::size_t(ref + i - m_beg)] = '-';
                if (ref + i == m_p0)
                    target = '-';
            }
            ref += length;
            break;
        case opI:
        case opS: q += length; break;
        default: break;
        }
    }
    if (!overlaps)
        return true;

    const QString name = decodeUtf8(nameBytes);
    const bool reverse = flag & flagReverse;
    if (mapq < minimumMappingQuality) {
        ++m_lowMappingQuality;
    } else if (!target) {
    } else if (targetQuality < minimumBaseQuality) {
        ++m_lowBaseQuality;
    } else if (!m_countedFragments.insert(std::string(nameBytes)).second) {
        ++m_overlappingMates;
    } else {
        ++m_counts[*target];
        ++(reverse ? m_rev : m_fwd)[*target];
    }

    if (m_reads.size() < maximumRows) {
        PileupRead row;
        row.id = std::int64_t(m_reads.size());
        row.name = name;
        row.reverse = reverse;
        row.mapq = mapq;
        row.window = QString::fromLatin1(m_window.data(), qsizetype(m_window.size()));
        row.baseAtTarget = target;
        m_reads.push_back(std::move(row));
    }
    return true;
}

PileupResult Accumulator::result() const
{
    PileupResult out;
    out.chromosome = m_chromosome;
    out.position = m_position;
    out.windowStart = m_beg + 1;
    out.counts = m_counts;
    out.forward = m_fwd;
    out.reverse = m_rev;
    out.reads = m_reads;
    auto rowKey = [](const PileupRead& read) {
        std::int64_t leading = 0;
        while (leading < read.window.size() && read.window[leading] == u' ')
            ++leading;
        return (read.baseAtTarget ? 0 : uncoveredRowKey) + leading;
    };
    std::stable_sort(out.reads.begin(), out.reads.end(),
                     [&](const PileupRead& a, const PileupRead& b) { return rowKey(a) < rowKey(b); });
    out.skippedDuplicates = m_duplicates;
    out.lowMappingQuality = m_lowMappingQuality;
    out.lowBaseQuality = m_lowBaseQuality;
    out.overlappingMates = m_overlappingMates;
    return out;
}

PileupResult pileup(const std::filesystem::path& bam, const QString& chromosome, std::int64_t position,
                    std::int64_t* blocksRead)
{
    if (position < 1 || position > maximumPosition)
        throw FileStreamingError::invalidFormat(QStringLiteral("Ungültige Position %1.").arg(position));
    const BAMHeader header = BAMHeaderReader::read(bam, BAMHeaderReader::headerBudget);

    const QString wanted = IntervalSet::normalizeChrom(chromosome);
    std::int64_t reference = -1;
    for (std::size_t i = 0; i < header.references.size(); ++i) {
        if (IntervalSet::normalizeChrom(header.references[i].name) == wanted) {
            reference = std::int64_t(i);
            break;
        }
    }
    if (reference < 0)
        throw FileStreamingError::invalidFormat(QStringLiteral("Chromosom ") + chromosome
                                                + QStringLiteral(" ist nicht in der BAM-Datei."));

    const auto indexFile = BAIIndexReader::indexURL(bam);
    if (!indexFile)
        throw FileStreamingError::invalidFormat(QStringLiteral("Für die BAM-Datei fehlt der .bai-Index."));
    const BAIIndex index = BAIIndex::read(*indexFile);
    // An index of another BAM would send the reads of one chromosome to another: refuse it.
    if (index.references.size() != header.references.size())
        throw FileStreamingError::invalidFormat(QStringLiteral("Der .bai-Index passt nicht zur BAM-Datei."));

    Accumulator accumulator(reference, chromosome, position);
    BGZFStream stream(bam);
    std::vector<unsigned char> record;
    for (const BAIChunk& chunk : index.chunks(reference, accumulator.beg(), accumulator.end())) {
        stream.seek(chunk.begin);
        while (stream.virtualOffset() < chunk.end) {
            unsigned char lengthBytes[4];
            if (!stream.readExactly(lengthBytes, 4)) {
                // The data ends at a block boundary. When the index still places records behind the end
                // of the file, the file was cut there, and what was counted would be short.
                if ((chunk.end >> 16) > stream.fileSize())
                    throw FileStreamingError::invalidFormat(
                        QStringLiteral("BAM-Datei kürzer als vom .bai-Index angegeben."));
                break;
            }
            const std::uint32_t length = le::u32(lengthBytes);
            if (length < smallestRecord || length > largestRecord)
                throw FileStreamingError::invalidFormat(QStringLiteral("Ungültige Länge eines BAM-Datensatzes."));
            record.resize(length);
            if (!stream.readExactly(record.data(), length))
                throw FileStreamingError::invalidFormat(QStringLiteral("BGZF-Daten enden mitten in einem Datensatz."));
            if (!accumulator.add(record))
                break;
        }
    }
    if (blocksRead)
        *blocksRead = stream.blocksLoaded();
    return accumulator.result();
}

} // namespace BAMPileup

} // namespace sorvid

std::size_t std::hash<sorvid::PileupRequest>::operator()(const sorvid::PileupRequest& request) const
{
    std::size_t seed = qHash(sorvid::toQString(request.bam));
    seed = qHashMulti(seed, request.chromosome, request.position, request.expectedDerived.has_value(),
                      request.expectedDerived.value_or(QString()));
    return seed;
}
