#pragma once
// The XML export of the Gramps genealogy program, plain or gzip-compressed, read into a GedcomTree:
// persons keyed by their handles, families with father, mother and children, and the years of each
// person's first primary birth and death events that carry one. External entities are never resolved.
// Compressed data is read as it inflates, never held whole, and the reading stops at the bounds of
// TreeLimits: inflated size, nesting depth, element count and the entries kept.

#include "engine/genealogy/GedcomTree.h"

#include <QByteArray>

#include <optional>

namespace sorvid::GrampsXMLReader {

/// Whether the bytes are Gramps XML: the namespace's host and path appear in their first 4,096 bytes
/// (after inflating gzip data, of which only those are inflated). Never throws.
bool isGramps(const QByteArray& bytes);
/// Throws FileStreamingError::invalidFormat "The .gramps file cannot be decompressed.", the error of a
/// bound passed, or with the XML reader's description of a malformed document ("Invalid Gramps XML."
/// when it gives none).
GedcomTree parse(const QByteArray& bytes, const TreeLimits& limits = {});
/// The year of a Gramps date attribute: the first run of exactly four digits.
std::optional<int> year(const std::optional<QString>& value);

} // namespace sorvid::GrampsXMLReader
