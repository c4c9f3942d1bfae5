#include "state/haplogroups/YResultRules.h"

#include "platform/text/Format.h"

namespace sorvid::YResultRules {

const char* sourceKey(const YHaplogroupResult& result)
{
    return result.isOnYFullTree() ? "hg.y.sourceYFull" : "hg.y.sourceBackbone";
}

QString matchedLine(const YHaplogroupResult& result, const QString& pattern)
{
    return formatText(pattern, {FormatArg(qint64(result.matchedSNPs)), FormatArg(qint64(result.derivedCount))});
}

std::optional<QString> agesLine(const YHaplogroupResult& result, const QString& pattern)
{
    if (!result.formed)
        return std::nullopt;
    const YAge& formed = *result.formed;
    const YAge& tmrca = result.tmrca.value_or(formed);
    return formatText(pattern, {result.haplogroup, qint64(formed.years), qint64(formed.low), qint64(formed.high),
                                qint64(tmrca.years), qint64(tmrca.low), qint64(tmrca.high)});
}

} // namespace sorvid::YResultRules
