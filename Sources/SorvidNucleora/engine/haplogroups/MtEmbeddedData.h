#pragma once
// The mitochondrial reference texts that the build embeds: the base64 text of a zlib stream of each, cut
// into pieces to be joined in order. A span is empty when the build had no published data; the tree is
// then empty and the classifier says so. Defined by the source that the build generates.

#include <span>

namespace sorvid::MtEmbeddedData {

/// The 16,569 bases of the rCRS on one line.
std::span<const char* const> rcrsBase64();
/// One line per branch: name TAB parent line index TAB edge polymorphisms separated by spaces.
std::span<const char* const> treeBase64();
/// One line per polymorphism: the polymorphism TAB its weight.
std::span<const char* const> weightsBase64();

} // namespace sorvid::MtEmbeddedData
