#pragma once
// The centiMorgans that two relatives are expected to share, by relationship, and the relationship's
// name in the user's language. The table rows are the rounded figures of a large survey of tested
// relatives; a relationship outside the table gets a range from the halving per generation.

#include "engine/genealogy/GedcomTree.h"

#include <QHash>
#include <QString>

namespace sorvid::ExpectedSharing {

struct Range {
    double average = 0;
    double low = 0;
    double high = 0;
    bool operator==(const Range&) const = default;
};

/// "lo-hi" with the smaller generation count first, and "h" for a half relationship: "1-1h".
QString keyOf(const GedcomTree::Relationship& relationship);
/// The 18 rows, built once.
const QHash<QString, Range>& table();
Range range(const GedcomTree::Relationship& relationship);

} // namespace sorvid::ExpectedSharing

namespace sorvid {

/// "Parent/child", "Half siblings", "1. cousins, once removed"... in the current language.
QString relationshipName(const GedcomTree::Relationship& relationship);

} // namespace sorvid
