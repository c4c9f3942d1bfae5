#pragma once
// SearchQuery: what the user typed into the search field, as the index looks it up. The text is always a
// marker name (compared without regard to ASCII letter case: "rs4477212", "M269", "DYS393", "16519C");
// "1:752566", "chr1 752566" or "MT:16519" also name a place, and a bare number a position on any
// chromosome. Texts reach the index only as bound parameters.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace sorvid {

struct SearchQuery {
    std::string marker; ///< UTF-8, trimmed
    std::optional<std::string> chromosome; ///< normalised; only with position
    std::optional<std::int64_t> position; ///< 1-based

    bool operator==(const SearchQuery&) const = default;

    /// nullopt for a text that is empty after trimming.
    static std::optional<SearchQuery> parse(const QString& text);
};

} // namespace sorvid
