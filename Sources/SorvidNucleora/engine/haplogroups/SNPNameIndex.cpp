#include "engine/haplogroups/SNPNameIndex.h"

#include <functional>
#include <limits>
#include <stdexcept>

namespace sorvid {

namespace {
constexpr std::size_t initialSlots = 1024;
// Grow when more than half of the slots are taken, which keeps probe runs short.
constexpr std::size_t loadDivisor = 2;
} // namespace

std::size_t SNPNameIndex::slotOf(std::string_view name) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(name)&mask;
    while (m_slots[slot] != 0 && this->name(m_slots[slot] - 1) != name)
        slot = (slot + 1) & mask;
    return slot;
}

void SNPNameIndex::grow()
{
    std::vector<std::uint32_t> old = std::move(m_slots);
    m_slots.assign(old.empty() ? initialSlots : old.size() * 2, 0);
    for (std::uint32_t entry : old)
        if (entry != 0)
            m_slots[slotOf(name(entry - 1))] = entry;
}

std::uint32_t SNPNameIndex::intern(std::string_view name)
{
    if ((size() + 1) * loadDivisor > m_slots.size())
        grow();
    const std::size_t slot = slotOf(name);
    if (m_slots[slot] != 0)
        return m_slots[slot] - 1;
    if (m_pool.size() + name.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("SNP name pool full");
    const std::uint32_t id = size();
    m_pool.append(name);
    m_offsets.push_back(std::uint32_t(m_pool.size()));
    m_slots[slot] = id + 1;
    return id;
}

std::optional<std::uint32_t> SNPNameIndex::find(std::string_view name) const
{
    if (m_slots.empty())
        return std::nullopt;
    const std::uint32_t entry = m_slots[slotOf(name)];
    if (entry == 0)
        return std::nullopt;
    return entry - 1;
}

} // namespace sorvid
