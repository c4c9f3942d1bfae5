#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/YSTR.h"
#include "platform/text/Numbers.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace sorvid {

namespace {

constexpr std::int64_t thousandths = 1000;
// No Y-STR marker has anywhere near this many repeats; a larger number is a misread cell, not a count.
constexpr double largestRepeatCount = 1e6;

// Match thresholds by markers compared: a distance below the threshold of the band rates as related.
constexpr std::int64_t fewestComparedMarkers = 12;
struct Band {
    std::int64_t fromCompared;
    std::int64_t threshold;
};
constexpr Band bands[] = {{100, 11}, {60, 8}, {30, 5}, {fewestComparedMarkers, 2}};

const QString dys389I = QStringLiteral("DYS389I");

bool isValueSeparator(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char(',') || c == QLatin1Char('/') || c == QLatin1Char(' ');
}

QHash<QString, QString> firstValues(const YSTRProfile& profile)
{
    QHash<QString, QString> lookup;
    for (const YSTRMarker& entry : profile.markers)
        if (!lookup.contains(entry.marker))
            lookup.insert(entry.marker, entry.value);
    return lookup;
}

bool containsZero(const std::vector<std::int64_t>& values)
{
    return std::find(values.begin(), values.end(), 0) != values.end();
}

/// A repeat count that can be used: present, and no zero, which stands for a null allele or a missing value.
bool usable(const std::vector<std::int64_t>& values)
{
    return !values.empty() && !containsZero(values);
}

bool isInfiniteAlleles(const QString& marker)
{
    const auto& prefixes = YSTRComparer::infiniteAlleles();
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& p) { return marker.startsWith(p); });
}

/// Whole repeat steps between two counts in thousandths: any partial difference is one step more (13 against
/// 13.2 is 1, 12 against 13.2 is 2), and equal fractions cancel (16.1 against 15.1 is 1).
std::int64_t wholeSteps(std::int64_t a, std::int64_t b)
{
    const std::int64_t difference = a > b ? a - b : b - a;
    return (difference + thousandths - 1) / thousandths;
}

} // namespace

const std::set<QString>& YSTRComparer::infiniteAlleles()
{
    static const std::set<QString> prefixes{QStringLiteral("DYS464"), QStringLiteral("YCAII"), QStringLiteral("CDY"),
                                            QStringLiteral("DYF395S1"), QStringLiteral("DYS413")};
    return prefixes;
}

std::vector<std::int64_t> YSTRComparer::numbers(const QString& value)
{
    std::vector<std::int64_t> result;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && !isValueSeparator(value.at(i)))
            continue;
        std::string kept;
        bool otherScript = false;
        for (QChar c : QStringView(value).mid(start, i - start)) {
            if (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                kept.push_back(char(c.unicode()));
            else if (c.isNumber())
                otherScript = true; // a digit of another script: the piece reads as no number
        }
        start = i + 1;
        if (kept.empty() || otherScript)
            continue;
        const auto number = parseFiniteDouble(kept);
        if (!number)
            continue;
        if (*number > largestRepeatCount)
            return {};
        result.push_back(std::llround(*number * double(thousandths)));
    }
    return result;
}

YSTRComparisonEntry YSTRComparer::compare(const YSTRProfile& a, const YSTRProfile& b)
{
    const QHash<QString, QString> lookupA = firstValues(a);
    const QHash<QString, QString> lookupB = firstValues(b);
    YSTRComparisonEntry entry{b, 0, 0, {}};
    for (const YSTRMarker& marker : a.markers) {
        const auto found = lookupB.constFind(marker.marker);
        if (found == lookupB.constEnd())
            continue;
        std::vector<std::int64_t> numbersA = numbers(marker.value);
        std::vector<std::int64_t> numbersB = numbers(*found);
        if (!usable(numbersA) || !usable(numbersB))
            continue;
        // DYS389II includes DYS389I; count only its own part, and only when both men have a DYS389I value.
        if (marker.marker == QLatin1String("DYS389II") || marker.marker == QLatin1String("DYS389B")) {
            const auto partA = numbers(lookupA.value(dys389I));
            const auto partB = numbers(lookupB.value(dys389I));
            if (usable(partA) && usable(partB)) {
                for (auto& n : numbersA)
                    n -= partA.front();
                for (auto& n : numbersB)
                    n -= partB.front();
            }
        }
        ++entry.compared;
        std::sort(numbersA.begin(), numbersA.end());
        std::sort(numbersB.begin(), numbersB.end());
        const bool infinite = isInfiniteAlleles(marker.marker);
        const std::size_t shorter = std::min(numbersA.size(), numbersB.size());
        const std::size_t longer = std::max(numbersA.size(), numbersB.size());
        std::int64_t steps = 0;
        for (std::size_t k = 0; k < shorter; ++k) {
            const std::int64_t d = wholeSteps(numbersA[k], numbersB[k]);
            steps += infinite ? (d > 0 ? 1 : 0) : d;
        }
        steps += std::int64_t(longer - shorter); // an extra copy on one side is one step
        if (steps >= 1) {
            entry.distance += steps;
            entry.differences.push_back({marker.marker, marker.value, *found, steps});
        }
    }
    return entry;
}

YSTRComparison YSTRComparer::compare(const std::filesystem::path& fileA, const std::filesystem::path& fileB)
{
    const std::vector<YSTRProfile> profilesA = YSTRParser::parse(fileA);
    if (profilesA.empty())
        throw FileStreamingError::invalidFormat(QStringLiteral("Keine Y-STR-Werte in Datei 1."));
    const std::vector<YSTRProfile> profilesB = YSTRParser::parse(fileB);
    if (profilesB.empty())
        throw FileStreamingError::invalidFormat(QStringLiteral("Keine Y-STR-Werte in Datei 2."));
    YSTRComparison result{profilesA.front(), {}};
    for (const YSTRProfile& other : profilesB)
        result.entries.push_back(compare(result.base, other));
    std::stable_sort(result.entries.begin(), result.entries.end(),
                     [](const YSTRComparisonEntry& x, const YSTRComparisonEntry& y) {
                         if (x.distance != y.distance)
                             return x.distance < y.distance;
                         return x.compared > y.compared;
                     });
    return result;
}

QString YSTRComparisonEntry::relationshipKey() const
{
    for (const Band& band : bands)
        if (compared >= band.fromCompared)
            return distance < band.threshold ? QStringLiteral("ystr.related") : QStringLiteral("ystr.notRelated");
    return QStringLiteral("ystr.insufficient");
}

} // namespace sorvid
