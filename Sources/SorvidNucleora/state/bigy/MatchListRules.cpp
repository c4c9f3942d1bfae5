#include "state/bigy/MatchListRules.h"

#include "engine/bigy/BigYExplainer.h"
#include "engine/content/Localization.h"
#include "engine/haplogroups/SNPClock.h"
#include "platform/text/Format.h"

namespace sorvid::MatchListRules {

double yearsPerSNP(std::optional<std::int64_t> callableLength)
{
    // The one rule of the explainer, so that the list and the explanation date a match alike.
    return BigYExplainer::yearsPerSNP(callableLength);
}

std::optional<QString> snpClockLine(const MatchRow& row, std::optional<std::int64_t> callableLength,
                                    const QString& pattern, const QString& bedSuffix, const QString& noBedSuffix)
{
    if (!row.listsNonMatching())
        return std::nullopt;
    const auto n = std::int64_t(row.nonMatchingSNPs().size());
    if (n == 0)
        return std::nullopt;
    const double rate = yearsPerSNP(callableLength);
    const YAge age = SNPClock::pairwise(n, rate);
    // The length as the Big Y window and its report write it, in the language the figures are read in.
    const AppLanguage language = appLanguageFromRaw(readingLanguage()).value_or(AppLanguage::en);
    const QString suffix = callableLength
                             ? formatText(bedSuffix, {BigYExplainer::callableMillions(*callableLength, language)})
                             : noBedSuffix;
    return formatText(pattern, {n, age.years, age.low, age.high, rate, suffix});
}

std::optional<QString> commonBranchLine(const YTree& tree, std::ptrdiff_t ownNode, const MatchRow& row,
                                        const QString& pattern)
{
    const QString haplogroup = row.value({"haplogroup"});
    if (haplogroup.isEmpty())
        return std::nullopt;
    const std::optional<std::ptrdiff_t> theirs = tree.node(haplogroup);
    if (!theirs)
        return std::nullopt;
    const std::ptrdiff_t common = tree.commonAncestor(ownNode, *theirs);
    const std::optional<YAge>& age = tree.tmrca(common);
    if (!age)
        return std::nullopt;
    return formatText(pattern, {tree.name(common), age->years, age->low, age->high});
}

QString tileLabel(const QString& column)
{
    QString label = column;
    label.replace(QLatin1Char('_'), QLatin1Char(' '));
    return label;
}

} // namespace sorvid::MatchListRules
