#pragma once
// The field rules of the compact FamilyTreeDNA tree text, shared by its writer and reader; private to
// FTDNATree. Texts are UTF-8 bytes.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvid::ftdnatext {

/// A tree with fewer branches is a failed or cut download, not a tree.
inline constexpr std::int64_t minimumBranches = 101;

/// "The FTDNA tree is empty or incomplete."
QString incompleteTree();

/// The length of the tab or line break (LF, CR, VT, FF, NEL, LS, PS) at text[at], 0 when there is none.
/// Any of them inside a field would end the field or the line early and shift everything after it.
std::size_t breakLength(std::string_view text, std::size_t at);

/// Appends a branch, country or surname name: tabs, line breaks and colons become a space, "|" becomes
/// "/", so that the name can stand in a field and in a "name:count|..." list.
void appendName(std::string& out, std::string_view name);

/// Appends a Y variant name, after a space when out is not empty: blanks, tabs and line breaks removed
/// (also inside the name), upper case. Nothing when nothing is left.
void appendYVariant(std::string& out, std::string_view name);

/// Appends an mtDNA variant as position and derived base ("16519C"), after a space when out is not
/// empty, when the derived text is exactly one character once upper-cased and no blank or line break.
void appendMtVariant(std::string& out, std::int64_t position, std::string_view derived);

} // namespace sorvid::ftdnatext
