#pragma once
// SNPNameIndex interns SNP names: each distinct name gets a dense id (0, 1, 2, ...) and its bytes are kept
// once in one pool. An open-addressing hash table of ids finds a name; it holds no per-name allocation,
// so the 700,000 names of a full tree cost a few megabytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

class SNPNameIndex {
public:
    /// The id of name, adding it when it is new.
    std::uint32_t intern(std::string_view name);
    std::optional<std::uint32_t> find(std::string_view name) const;

    std::uint32_t size() const { return std::uint32_t(m_offsets.size() - 1); }
    std::string_view name(std::uint32_t id) const
    {
        return std::string_view(m_pool).substr(m_offsets[id], m_offsets[id + 1] - m_offsets[id]);
    }

private:
    void grow();
    std::size_t slotOf(std::string_view name) const;

    std::string m_pool;
    std::vector<std::uint32_t> m_offsets{0};
    std::vector<std::uint32_t> m_slots; ///< id + 1, 0 for an empty slot; the size is a power of two
};

} // namespace sorvid
