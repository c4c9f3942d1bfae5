#include "engine/genealogy/ExpectedSharing.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sorvid::ExpectedSharing {

namespace {

// The average a pair of the given generations shares when the table has no row: half per meiosis from
// the 7,000 cM of two copies of the genome, doubled for a full relationship through an ancestral couple.
constexpr double wholeGenome = 7000.0;
constexpr double highFactor = 3.0;

std::pair<int, int> ordered(const GedcomTree::Relationship& r)
{
    return {std::min(r.generationsA, r.generationsB), std::max(r.generationsA, r.generationsB)};
}

} // namespace

QString keyOf(const GedcomTree::Relationship& relationship)
{
    const auto [lo, hi] = ordered(relationship);
    return QString::number(lo) + QLatin1Char('-') + QString::number(hi)
         + (relationship.isHalf ? QStringLiteral("h") : QString());
}

const QHash<QString, Range>& table()
{
    static const QHash<QString, Range> rows = {
        {QStringLiteral("0-1"), {3485, 2376, 3720}},  {QStringLiteral("1-1"), {2613, 1613, 3488}},
        {QStringLiteral("1-1h"), {1759, 1160, 2436}}, {QStringLiteral("0-2"), {1754, 984, 2462}},
        {QStringLiteral("1-2"), {1741, 1201, 2282}},  {QStringLiteral("1-2h"), {871, 492, 1315}},
        {QStringLiteral("0-3"), {887, 485, 1486}},    {QStringLiteral("1-3"), {850, 330, 1467}},
        {QStringLiteral("2-2"), {866, 396, 1397}},    {QStringLiteral("2-2h"), {449, 156, 979}},
        {QStringLiteral("2-3"), {433, 102, 980}},     {QStringLiteral("2-4"), {221, 33, 471}},
        {QStringLiteral("3-3"), {229, 41, 592}},      {QStringLiteral("3-3h"), {117, 9, 397}},
        {QStringLiteral("3-4"), {122, 14, 353}},      {QStringLiteral("4-4"), {73, 0, 234}},
        {QStringLiteral("4-5"), {48, 0, 192}},        {QStringLiteral("5-5"), {35, 0, 139}},
    };
    return rows;
}

Range range(const GedcomTree::Relationship& relationship)
{
    const auto found = table().constFind(keyOf(relationship));
    if (found != table().cend()) {
        return *found;
    }
    const auto [lo, hi] = ordered(relationship);
    double average = 0;
    if (lo == 0) {
        average = wholeGenome * std::pow(2.0, -hi);
    } else {
        average = wholeGenome * std::pow(2.0, -(relationship.generationsA + relationship.generationsB));
        if (!relationship.isHalf) {
            average *= 2;
        }
    }
    return {average, 0, highFactor * average};
}

} // namespace sorvid::ExpectedSharing

namespace sorvid {

QString relationshipName(const GedcomTree::Relationship& relationship)
{
    const int lo = std::min(relationship.generationsA, relationship.generationsB);
    const int hi = std::max(relationship.generationsA, relationship.generationsB);
    // A half relationship has its own name: "half" is part of the word in German and Dutch.
    const auto named = [&relationship](const char* key) {
        return relationship.isHalf ? std::string(key) + ".half" : std::string(key);
    };
    if (lo == 0) {
        if (hi == 1) {
            return t("tree.rel.parentChild");
        }
        if (hi == 2) {
            return t("tree.rel.grandparent");
        }
        return formatText(t("tree.rel.greatGrandparent"), {hi - 2});
    }
    if (lo == 1) {
        if (hi == 1) {
            return t(named("tree.rel.siblings"));
        }
        if (hi == 2) {
            return t(named("tree.rel.auntUncle"));
        }
        return formatText(t(named("tree.rel.greatAuntUncle")), {hi - 2});
    }
    // Cousins of the same generation are not "0 times removed": the clause is left out.
    return formatText(tCounted(named("tree.rel.cousin"), hi - lo), {ordinalNumber(lo - 1), hi - lo});
}

} // namespace sorvid
