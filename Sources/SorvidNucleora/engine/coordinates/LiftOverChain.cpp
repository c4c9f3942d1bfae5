#include "engine/coordinates/LiftOverChain.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sorvid {

namespace {

/// How many blocks below the last block starting at or before a position are examined for one that
/// contains it; overlapping blocks in UCSC chains lie close together.
constexpr int backwardScanLimit = 64;
/// Fields a chain header has: "chain", score, tName, tSize, tStrand, tStart, tEnd, qName, qSize, qStrand,
/// qStart, qEnd, id.
constexpr std::size_t headerFields = 12;
/// Longest chromosome name a lookup key is formed for without allocating.
constexpr std::size_t keyCapacity = 128;

bool isMitochondrial(std::string_view name)
{
    if (name.size() >= 3 && startsWithNoCase(name, "chr"))
        name.remove_prefix(3);
    return name == "M" || name == "MT";
}

} // namespace

LiftOverChain LiftOverChain::parse(std::string_view text, std::size_t most)
{
    std::size_t blocks = 0;
    LiftOverChain chain;
    std::array<std::string_view, 16> fields;
    bool inside = false;
    std::vector<Block>* list = nullptr;
    QString qChrom;
    std::int64_t qSize = 0;
    bool qReverse = false;
    std::int64_t tPos = 0;
    std::int64_t qPos = 0;

    std::string_view line;
    while (bytetext::takeLine(text, line)) {
        const std::size_t count = bytetext::splitAtBlankRuns(line, fields);
        if (count == 0)
            continue;
        if (fields[0] == "chain") {
            inside = false;
            if (count < headerFields)
                continue;
            const auto tStart = parseInt64(fields[5]);
            const auto size = parseInt64(fields[8]);
            const auto qStart = parseInt64(fields[10]);
            if (!tStart || !size || !qStart)
                continue;
            const std::string tName(fields[2]);
            auto it = chain.m_blocks.find(tName);
            if (it == chain.m_blocks.end())
                it = chain.m_blocks.emplace(tName, std::vector<Block>{}).first;
            list = &it->second;
            if (const auto tSize = parseInt64(fields[3]); tSize && !chain.m_sourceSizes.contains(tName))
                chain.m_sourceSizes.emplace(tName, *tSize);
            qChrom = QString::fromUtf8(fields[7].data(), qsizetype(fields[7].size()));
            qSize = *size;
            qReverse = fields[9] == "-";
            tPos = *tStart;
            qPos = *qStart;
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        const auto size = parseInt64(fields[0]);
        if (!size)
            continue;
        if (++blocks > most)
            throw FileStreamingError::invalidFormat(
                QStringLiteral("The chain file holds more than %1 blocks; it is not read.").arg(most));
        list->push_back(Block{tPos, *size, qPos, qChrom, qSize, qReverse});
        if (count < 3) {
            inside = false;
            continue;
        }
        const auto dt = parseInt64(fields[1]);
        const auto dq = parseInt64(fields[2]);
        if (!dt || !dq) {
            inside = false;
            continue;
        }
        // Running positions from a damaged file must not wrap around into plausible coordinates.
        const auto tStep = checkedAdd(*size, *dt);
        const auto qStep = checkedAdd(*size, *dq);
        const auto tNext = tStep ? checkedAdd(tPos, *tStep) : std::nullopt;
        const auto qNext = qStep ? checkedAdd(qPos, *qStep) : std::nullopt;
        if (!tNext || !qNext) {
            inside = false;
            continue;
        }
        tPos = *tNext;
        qPos = *qNext;
    }

    for (auto it = chain.m_blocks.begin(); it != chain.m_blocks.end();) {
        if (it->second.empty()) {
            it = chain.m_blocks.erase(it);
            continue;
        }
        std::stable_sort(it->second.begin(), it->second.end(),
                         [](const Block& a, const Block& b) { return a.tStart < b.tStart; });
        ++it;
    }
    return chain;
}

std::size_t LiftOverChain::blockCount() const
{
    std::size_t total = 0;
    for (const auto& [name, list] : m_blocks)
        total += list.size();
    return total;
}

std::optional<std::int64_t> LiftOverChain::sourceSize(std::string_view chromosome) const
{
    const auto it = m_sourceSizes.find(chromosome);
    if (it == m_sourceSizes.end())
        return std::nullopt;
    return it->second;
}

std::optional<LiftedCoordinate> LiftOverChain::lift(std::string_view chromosome, std::int64_t position) const
{
    if (m_blocks.empty())
        return std::nullopt;
    const bool prefixed = chromosome.size() >= 3 && startsWithNoCase(chromosome, "chr");
    if (isMitochondrial(chromosome)) {
        if (position < 1)
            return std::nullopt;
        return LiftedCoordinate{QString::fromUtf8(chromosome.data(), qsizetype(chromosome.size())), position, false};
    }
    const std::string_view rest = prefixed ? chromosome.substr(3) : chromosome;
    if (rest.size() + 3 > keyCapacity)
        return std::nullopt;
    std::array<char, keyCapacity> buffer{'c', 'h', 'r'};
    std::memcpy(buffer.data() + 3, rest.data(), rest.size());
    std::string_view key(buffer.data(), rest.size() + 3);
    if (key == "chr23")
        key = "chrX";
    else if (key == "chr24")
        key = "chrY";

    const auto it = m_blocks.find(key);
    if (it == m_blocks.end() || it->second.empty())
        return std::nullopt;
    const std::vector<Block>& list = it->second;
    const std::int64_t p = position - 1;

    // The last block whose start is at or before p.
    std::int64_t low = 0;
    std::int64_t high = std::int64_t(list.size()) - 1;
    std::int64_t best = -1;
    while (high >= low) {
        const std::int64_t middle = low + (high - low) / 2;
        if (p < list[std::size_t(middle)].tStart) {
            high = middle - 1;
        } else {
            best = middle;
            low = middle + 1;
        }
    }
    if (best < 0)
        return std::nullopt;
    for (std::int64_t i = best; i >= 0 && i > best - backwardScanLimit; --i) {
        const Block& block = list[std::size_t(i)];
        const auto end = checkedAdd(block.tStart, block.size);
        if (!end || p >= *end)
            continue;
        auto q = checkedAdd(block.qStart, p - block.tStart);
        if (!q)
            return std::nullopt;
        if (block.qReverse) {
            q = checkedAdd(block.qSize - 1, -*q);
            if (!q)
                return std::nullopt;
        }
        QString name = block.qChrom;
        if (!prefixed) {
            if (name.startsWith(QLatin1String("chr"), Qt::CaseInsensitive))
                name = name.mid(3);
            if (name == QLatin1String("M"))
                name = QStringLiteral("MT");
        }
        return LiftedCoordinate{name, *q + 1, block.qReverse};
    }
    return std::nullopt;
}

std::optional<LiftedCoordinate> LiftOverChain::lift(const QString& chromosome, std::int64_t position) const
{
    const QByteArray bytes = chromosome.toUtf8();
    return lift(std::string_view(bytes.constData(), std::size_t(bytes.size())), position);
}

} // namespace sorvid
