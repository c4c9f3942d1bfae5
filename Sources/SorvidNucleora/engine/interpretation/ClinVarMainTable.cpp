#include "engine/interpretation/ClinVarMainTable.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sorvid {

ClinVarMainTable::ClinVarMainTable(QByteArray text)
    : m_text(std::move(text))
{
    // Offsets are 32 bits; the real table is some tens of megabytes, so a larger file is no table of ours.
    const std::size_t size =
        std::min<std::size_t>(std::size_t(m_text.size()), std::numeric_limits<std::uint32_t>::max());
    const char* data = m_text.constData();
    std::size_t start = 0;
    while (start < size) {
        const void* feed = std::memchr(data + start, '\n', size - start);
        const std::size_t end = feed ? std::size_t(static_cast<const char*>(feed) - data) : size;
        const std::string_view line(data + start, end - start);
        if (!line.empty()) {
            const auto entry = ClinVarEntry::fromTsv(line);
            const auto key = entry ? clinVarKey(entry->chromosome, entry->position) : std::nullopt;
            if (key)
                m_lines.push_back({*key, std::uint32_t(start), std::uint32_t(line.size())});
            else
                ++m_skipped;
        }
        start = end + 1;
    }
    if (!std::is_sorted(m_lines.begin(), m_lines.end(), [](const Line& a, const Line& b) { return a.key < b.key; }))
        std::stable_sort(m_lines.begin(), m_lines.end(), [](const Line& a, const Line& b) { return a.key < b.key; });
}

ClinVarEntry ClinVarMainTable::entryAt(const Line& line) const
{
    // Every indexed line was read once already.
    return *ClinVarEntry::fromTsv(std::string_view(m_text.constData() + line.offset, line.length));
}

std::vector<ClinVarEntry> ClinVarMainTable::entries(std::int64_t chromosome, std::int64_t position) const
{
    std::vector<ClinVarEntry> found;
    const auto key = clinVarKey(chromosome, position);
    if (!key)
        return found;
    auto at = std::lower_bound(m_lines.begin(), m_lines.end(), *key,
                               [](const Line& line, std::uint64_t k) { return line.key < k; });
    for (; at != m_lines.end() && at->key == *key; ++at)
        found.push_back(entryAt(*at));
    return found;
}

std::vector<ClinVarEntry> ClinVarMainTable::all() const
{
    std::vector<ClinVarEntry> entries;
    entries.reserve(m_lines.size());
    for (const Line& line : m_lines)
        entries.push_back(entryAt(line));
    return entries;
}

} // namespace sorvid
