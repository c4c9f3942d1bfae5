#pragma once
// What is true of the invented family, computed from the origins of its chromosomes: relationships from the
// pedigree and identical-by-descent segments of every pair.

#include "Family.h"

#include <QJsonArray>
#include <QJsonObject>

#include <string>
#include <vector>

namespace sorvid::sample {

/// One true segment, 1-based with both ends included. Half-identical segments are maximal runs in which the
/// two people share at least one copy by descent; fully identical ones are runs in which they share both.
struct TrueSegment {
    int chromosome;
    std::int64_t start;
    std::int64_t end;
    bool full;
};

/// The segments of a pair on the autosomes and X, in chromosome and position order; half-identical runs
/// first per chromosome, then the fully identical runs.
std::vector<TrueSegment> sharedSegments(const Person& a, const Person& b);

/// A plain label from the pedigree: "parent-child", "full-siblings", "half-siblings", "grandparent-grandchild",
/// "avuncular", "half-avuncular", "first-cousins", "half-first-cousins", "related" or "unrelated".
std::string relationship(const Family& family, int a, int b);

/// The truth of every pair of people, in the order of the people.
QJsonArray pairTruth(const Family& family, const MarkerSet& markers);

} // namespace sorvid::sample
