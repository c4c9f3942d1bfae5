#include "state/haplogroups/YSTRRules.h"

#include "platform/text/Format.h"

#include <algorithm>

namespace sorvid::YSTRRules {

QString countLine(const std::vector<YSTRProfile>& profiles, const QString& pattern)
{
    const qint64 markers = profiles.empty() ? 0 : qint64(profiles.front().markers.size());
    return formatText(pattern, {markers, qint64(profiles.size())});
}

QString entryTitle(const YSTRComparisonEntry& entry, const QString& fallback)
{
    return entry.profile.label().value_or(fallback);
}

bool isRelated(const YSTRComparisonEntry& entry)
{
    return entry.relationshipKey() == QLatin1String("ystr.related");
}

QString differenceText(const YSTRDifference& difference)
{
    return difference.marker + QStringLiteral(": ") + difference.valueA + QStringLiteral(" → ") + difference.valueB
         + QStringLiteral(" (") + QString::number(difference.steps) + QLatin1Char(')');
}

std::vector<YSTRComparisonEntry> shown(const YSTRComparison& comparison)
{
    const std::size_t count = std::min(comparison.entries.size(), shownEntries);
    return {comparison.entries.begin(), comparison.entries.begin() + std::ptrdiff_t(count)};
}

} // namespace sorvid::YSTRRules
