#pragma once
// The SNP names of the Y backbone, taken from the YFull tree. The backbone list names each branch, its
// parent (a branch listed earlier, or empty for a root) and, when the branch is named after a SNP, that
// SNP. The result has one line per branch in list order:
//   name TAB parent line index (-1 for a root) TAB at most 42 SNP names separated by single spaces,
// the named SNP first, then the node's other names in the YFull order; each name once, compared in upper
// case, spelled as YFull spells it. Lines end with LF.

#include <QByteArray>

#include <filesystem>

namespace sorvid::embed {

constexpr int maximumBackboneSnps = 42;

/// Throws ConversionError on a malformed list, a parent that is not listed before its child, a branch
/// or named SNP that the YFull tree lacks.
QByteArray backboneText(const QByteArray& backboneList, const QByteArray& yfullJson);

/// The bytes of the one JSON file in a YFull tree ZIP.
QByteArray yfullJsonFromZip(const std::filesystem::path& archive);

} // namespace sorvid::embed
