#include "engine/haplogroups/YSNPPositionTable.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace sorvid {

using bytetext::trimWhite;

namespace {

// A VCF line is split at most this often: CHROM, POS, ID, REF, ALT, QUAL, FILTER, INFO and the rest.
constexpr std::size_t vcfPieces = 9;
constexpr std::size_t fewestFields = 8;
constexpr std::size_t idField = 2, refField = 3, altField = 4, infoField = 7, posField = 1;

// Offsets and counts are 32-bit; a text that would pass them is far beyond any published list, and its
// further lines are skipped rather than wrapped around.
constexpr std::size_t arenaLimit = std::numeric_limits<std::uint32_t>::max();

bool isBase(char c)
{
    return c == 'A' || c == 'C' || c == 'G' || c == 'T';
}

char upperChar(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

/// The allele of a REF or ALT field when it is exactly one base, upper-cased; else 0.
char singleBase(std::string_view field)
{
    if (field.size() != 1)
        return 0;
    const char base = upperChar(field.front());
    return isBase(base) ? base : 0;
}

/// The ancestral allele of an INFO field: the rest of its first item that begins with "AA=", upper-cased.
std::optional<std::string_view> ancestralItem(std::string_view info)
{
    std::optional<std::string_view> found;
    bytetext::forEachNonEmpty(info, ';', [&](std::string_view item) {
        if (!found && item.starts_with("AA="))
            found = item.substr(3);
    });
    return found;
}

} // namespace

void YSNPPositionTable::Builder::addLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.empty() || line.front() == '#')
        return;
    if (bytetext::splitKeepingEmpty(line, '\t', m_fields, vcfPieces) < fewestFields)
        return;
    const auto position = parseInt64(m_fields[posField]);
    if (!position)
        return;
    const auto ancestralText = ancestralItem(m_fields[infoField]);
    // The ancestral allele is compared upper-cased; only a single base can equal one of the candidates.
    if (!ancestralText || ancestralText->size() != 1)
        return;
    const char ancestral = upperChar(ancestralText->front());
    if (!isBase(ancestral))
        return;
    const char ref = singleBase(m_fields[refField]);
    const char alt = singleBase(m_fields[altField]);
    if (ancestral != ref && ancestral != alt)
        return;
    char derived = 0;
    int differing = 0;
    for (const char candidate : {ref, alt}) {
        if (candidate != 0 && candidate != ancestral) {
            derived = candidate;
            ++differing;
        }
    }
    if (differing != 1)
        return;
    if (m_nameStarts.size() + m_fields[idField].size() >= arenaLimit)
        return;

    const std::size_t arenaBefore = m_arena.size();
    const std::size_t namesBefore = m_nameStarts.size();
    bytetext::forEachNonEmpty(m_fields[idField], ',', [&](std::string_view piece) {
        const std::string_view trimmed = trimWhite(piece);
        if (trimmed.empty())
            return;
        m_upper.clear();
        const bool ascii = std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii) {
            for (char c : trimmed)
                m_upper.push_back(upperChar(c));
        } else {
            // Names outside ASCII are rare; they take the way through text, which also replaces invalid bytes.
            m_upper = decodeUtf8(trimmed).toUpper().toStdString();
        }
        if (m_upper.empty() || m_upper == ".")
            return;
        if (m_nameStarts.size() == m_nameStarts.capacity())
            m_nameStarts.reserve(std::min(std::max<std::size_t>(2 * m_nameStarts.capacity(), 1024),
                                          m_largestKeptBytes / sizeof(std::uint32_t) + 1));
        m_nameStarts.push_back(std::uint32_t(m_arena.size()));
        m_arena += m_upper;
    });
    const std::size_t names = m_nameStarts.size() - namesBefore;
    if (names == 0)
        return;
    if (m_arena.size() >= arenaLimit) {
        m_arena.resize(arenaBefore);
        m_nameStarts.resize(namesBefore);
        return;
    }
    m_kept += sizeof(Line) + names * sizeof(std::uint32_t) + (m_arena.size() - arenaBefore);
    if (m_kept > m_largestKeptBytes) {
        m_refused = true;
        throw FileStreamingError::keptTooMuch(m_largestKeptBytes);
    }
    // Grow by doubling, but never past the lines the bound can hold.
    if (m_lines.size() == m_lines.capacity())
        m_lines.reserve(
            std::min(std::max<std::size_t>(2 * m_lines.capacity(), 1024), m_largestKeptBytes / sizeof(Line)));
    m_lines.push_back({*position, std::uint32_t(namesBefore), std::uint8_t(derived)});
}

std::uint32_t YSNPPositionTable::Builder::nameCount(std::size_t line) const
{
    const std::size_t end = line + 1 < m_lines.size() ? m_lines[line + 1].firstName : m_nameStarts.size();
    return std::uint32_t(end - m_lines[line].firstName);
}

YSNPPositionTable YSNPPositionTable::Builder::build()
{
    // Lines of one position are merged in file order, which the index keeps without a stable sort's buffer.
    std::vector<std::uint32_t> order(m_lines.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return m_lines[a].position < m_lines[b].position || (m_lines[a].position == m_lines[b].position && a < b);
    });

    const auto lineName = [&](std::uint32_t name) {
        const std::size_t start = m_nameStarts[name];
        const std::size_t end = name + 1 < m_nameStarts.size() ? m_nameStarts[name + 1] : m_arena.size();
        return std::string_view(m_arena).substr(start, end - start);
    };

    YSNPPositionTable table;
    table.m_entries.reserve(m_lines.size());
    table.m_arena.reserve(m_arena.size());
    table.m_nameStarts.reserve(m_nameStarts.size() + 1);
    // The entry being merged at the current position: its lines, while they agree on the derived base.
    std::vector<std::uint32_t> open;
    const auto close = [&] {
        if (open.empty())
            return;
        Entry entry;
        entry.position = m_lines[open.front()].position;
        entry.derived = m_lines[open.front()].derived;
        entry.firstName = std::uint32_t(table.m_nameStarts.size());
        for (const std::uint32_t at : open) {
            const std::uint32_t count = nameCount(at);
            for (std::uint32_t i = 0; i < count; ++i) {
                table.m_nameStarts.push_back(std::uint32_t(table.m_arena.size()));
                table.m_arena += lineName(m_lines[at].firstName + i);
            }
        }
        table.m_entries.push_back(entry);
        open.clear();
    };
    std::int64_t current = 0;
    bool any = false;
    for (const std::uint32_t at : order) {
        const Line& line = m_lines[at];
        if (!any || line.position != current) {
            close();
            current = line.position;
            any = true;
            open.push_back(at);
            continue;
        }
        if (open.empty()) {
            // An earlier disagreement removed the entry; this line starts a new one.
            open.push_back(at);
        } else if (m_lines[open.front()].derived == line.derived) {
            open.push_back(at);
        } else {
            // Two lines that call different derived bases at one position: neither can be trusted.
            open.clear();
        }
    }
    close();
    table.m_nameStarts.push_back(std::uint32_t(table.m_arena.size()));
    // Lines that disagreed and merged lines leave room unused; give it back.
    table.m_entries.shrink_to_fit();
    table.m_nameStarts.shrink_to_fit();
    table.m_arena.shrink_to_fit();

    *this = Builder();
    return table;
}

YSNPPositionTable YSNPPositionTable::parse(std::string_view text)
{
    Builder builder;
    std::string_view line;
    while (bytetext::takeLine(text, line))
        builder.addLine(line);
    return builder.build();
}

const YSNPPositionTable::Entry* YSNPPositionTable::find(std::int64_t position) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), position,
                                     [](const Entry& entry, std::int64_t p) { return entry.position < p; });
    if (it == m_entries.end() || it->position != position)
        return nullptr;
    return &*it;
}

std::uint32_t YSNPPositionTable::nameCount(const Entry& entry) const
{
    const std::size_t index = std::size_t(&entry - m_entries.data());
    const std::size_t end = index + 1 < m_entries.size() ? m_entries[index + 1].firstName : m_nameStarts.size() - 1;
    return std::uint32_t(end - entry.firstName);
}

std::string_view YSNPPositionTable::name(const Entry& entry, std::uint32_t i) const
{
    const std::size_t at = std::size_t(entry.firstName) + i;
    return std::string_view(m_arena).substr(m_nameStarts[at], m_nameStarts[at + 1] - m_nameStarts[at]);
}

QStringList YSNPPositionTable::names(const Entry& entry) const
{
    QStringList list;
    const std::uint32_t count = nameCount(entry);
    list.reserve(qsizetype(count));
    for (std::uint32_t i = 0; i < count; ++i)
        list.push_back(decodeUtf8(name(entry, i)));
    return list;
}

} // namespace sorvid
