#pragma once
// What the Y-STR card and the Y-STR comparison show, as plain functions: the header line of a file's
// profiles, the title and rating of a compared profile, and the chip text of a differing marker.

#include "engine/haplogroups/YSTR.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace sorvid::YSTRRules {

/// The comparison lists at most this many profiles, closest first; the rest are left out.
constexpr std::size_t shownEntries = 50;

/// "ystr.count" filled with the markers of the first profile and the number of profiles.
QString countLine(const std::vector<YSTRProfile>& profiles, const QString& pattern);

/// The card title of a compared profile: its name, else its kit number, else the fallback ("compare.result").
QString entryTitle(const YSTRComparisonEntry& entry, const QString& fallback);

/// Whether the entry rates as related (enough markers compared and a distance below the band's threshold).
bool isRelated(const YSTRComparisonEntry& entry);

/// "DYS439: 12 → 13 (1)": the marker, both values as the files write them, and the steps.
QString differenceText(const YSTRDifference& difference);

/// The first shownEntries entries of a comparison, in its order.
std::vector<YSTRComparisonEntry> shown(const YSTRComparison& comparison);

} // namespace sorvid::YSTRRules
