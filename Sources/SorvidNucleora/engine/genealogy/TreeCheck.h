#pragma once
// TreeCheck: the family tree held against the DNA. Every pair of people of the data folder who are both
// linked to the tree gets its tree relationship, the shared centiMorgans expected for it and the
// centiMorgans their autosomal files really share; the measurement fits the tree, falls short of it or
// exceeds it. A namespace of plain functions; measure runs on a background job.
//
// Each person's file is read once for the whole check, however many pairs the person is part of, and
// the pairs are compared in memory, with the same pairing rules as a comparison of two files: a lift-over
// between two known builds when the chain is installed, else pairing by marker name; by position
// otherwise, falling back to names when too few markers meet.

#include "engine/comparison/ComparisonEngine.h"
#include "engine/comparison/Genotypes.h"
#include "engine/genealogy/ExpectedSharing.h"
#include "engine/genealogy/GedcomTree.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace sorvid::TreeCheck {

/// A person of the data folder and the tree individual their profile is linked to.
struct LinkedPerson {
    QString owner;
    QString gedcomID;
};

struct Row {
    QString a; ///< owner of the first person of the pair
    QString b;
    GedcomTree::Relationship relationship;
    ExpectedSharing::Range expected;
    /// The half-identical centiMorgans; none when a file is missing, could not be compared, or the two
    /// files share too few markers to measure anything.
    std::optional<double> measured;

    /// a + "|" + b.
    QString identity() const { return a + QLatin1Char('|') + b; }
};

enum class Verdict { fits, low, high };

/// Bounds inclusive: low <= m <= high fits.
Verdict rate(double measured, const ExpectedSharing::Range& expected);
/// "tree.verdict." followed by "fits", "low" or "high".
QString verdictKey(Verdict verdict);

/// The owners whose gedcomID is not empty, in the given order.
std::vector<LinkedPerson> linkedPeople(const std::vector<LinkedPerson>& people);

/// Every unordered pair once, the earlier person first ((1,2), (1,3), (2,3)...), with its relationship
/// and expected range; a pair the tree names no relationship for gives no row. Nothing measured yet.
std::vector<Row> pairs(const GedcomTree& tree, const std::vector<LinkedPerson>& linked);

/// The first file of the list that belongs to owner and is autosomal chip data; the first autosomal VCF
/// only when the owner has no chip file. A genome VCF lists only where the person differs from the
/// reference, so against another person's chip it would meet at those sites alone and show strangers
/// and relatives alike as sharing nothing.
std::optional<DNAFileSummary> autosomalFile(const QString& owner, const std::vector<DNAFileSummary>& files);

/// Reads one file's genotypes, with marker names when asked.
using Loader = std::function<AutosomalComparer::Genotypes(const DNAFileSummary& file, bool keepNames)>;
/// The genotype loader of the comparison.
Loader fileLoader();

/// Fills measured of every row from the owners' first autosomal files, each file read once through
/// load. A file that cannot be read leaves its rows unmeasured; a cancelled job throws.
void measure(std::vector<Row>& rows, const std::vector<DNAFileSummary>& files, const Loader& load,
             const ComparisonEngine::ChainProvider& chains, const ComparisonEngine::MapProvider& maps);

} // namespace sorvid::TreeCheck
