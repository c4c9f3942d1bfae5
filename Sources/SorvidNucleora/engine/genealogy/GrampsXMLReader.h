#pragma once
// The XML export of the Gramps genealogy program, plain or gzip-compressed, read into a GedcomTree:
// persons keyed by their handles, families with father, mother and children, and the years of each
// person's first primary birth and death events that carry one. External entities are never resolved,
// and compressed data is inflated only up to a bound.

#include "engine/genealogy/GedcomTree.h"

#include <QByteArray>

#include <optional>

namespace sorvid::GrampsXMLReader {

/// The most that a compressed tree may inflate to; far above a tree of a million people.
constexpr std::int64_t maximumInflated = std::int64_t(1) << 30;

/// Whether the bytes are Gramps XML: the namespace's host and path appear in their first 4,096 bytes
/// (after inflating gzip data). Never throws.
bool isGramps(const QByteArray& bytes);
/// Throws FileStreamingError::invalidFormat "The .gramps file cannot be decompressed.", or with the XML
/// reader's description of a malformed document ("Invalid Gramps XML." when it gives none).
GedcomTree parse(const QByteArray& bytes);
/// The year of a Gramps date attribute: the first run of exactly four digits.
std::optional<int> year(const std::optional<QString>& value);

} // namespace sorvid::GrampsXMLReader
