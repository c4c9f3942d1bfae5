#include "engine/bigy/BigYExplainer.h"

#include "engine/bigy/VariantVerdicts.h"
#include "engine/haplogroups/SNPClock.h"
#include "engine/haplogroups/YTree.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <string>

namespace sorvid::BigYExplainer {

namespace {

const QString endash = QStringLiteral("\u2013");
/// Digits after the decimal mark of a callable length in millions: 50,000 bases read as 0.05, not as 0.1.
constexpr int callableDecimals = 2;
const QString arrow = QStringLiteral("\u2192");

QString format(const Translator& t, const char* key, std::initializer_list<FormatArg> args)
{
    return formatText(t(key), args);
}

QString joined(const QString& a, const QString& b)
{
    return a + QLatin1Char(' ') + b;
}

/// The tree a placement was made on as people read it: the built-in backbone and the YFull tree by their
/// names in the reader's language (their source names are codes), any other tree by its own name.
QString treeName(const QString& source, const Translator& t)
{
    if (source == YTree::backbone().sourceName())
        return t("hg.y.sourceBackbone");
    if (source == yfullTreeSource)
        return t("hg.y.sourceYFull");
    return source;
}

BigYExplanationSection where(const BigYReport& report, const Translator& t)
{
    BigYExplanationSection section;
    section.id = QStringLiteral("where");
    section.title = t("bigy.x.where.title");
    if (report.haplogroup) {
        section.paragraphs.append(format(t, "bigy.x.where.branch", {report.haplogroup->haplogroup}));
        section.source = format(t, "bigy.x.where.source", {treeName(report.haplogroup->treeSource, t)});
    } else {
        section.paragraphs.append(t("bigy.x.where.none"));
    }
    if (report.namedTotal >= 1)
        section.paragraphs.append(
            format(t, namedVariantsKey(report.namedTotal, report.namedOnTree),
                   {report.namedTotal, report.namedOnTree, report.namedTotal - report.namedOnTree}));
    if (report.haplogroup)
        section.paragraphs.append(t("bigy.x.where.limit"));
    return section;
}

BigYExplanationSection quality(const BigYReport& report, const Translator& t, AppLanguage language)
{
    BigYExplanationSection section;
    section.id = QStringLiteral("quality");
    section.title = t("bigy.x.quality.title");
    if (report.callableBases) {
        const QString millions = callableMillions(*report.callableBases, language);
        // The noun follows the amount as shown: French writes "1,50 million" but "2,00 millions".
        const std::string key = countedKey(
            "bigy.x.quality.callable", callableMillions(*report.callableBases, AppLanguage::en).toDouble(), language);
        section.paragraphs.append(joined(format(t, key.c_str(), {millions}),
                                         t(*report.callableBases < usualCallableBases ? "bigy.x.quality.callable.low"
                                                                                      : "bigy.x.quality.callable.ok")));
    } else {
        section.paragraphs.append(t("bigy.x.quality.noBed"));
    }
    if (!report.files.vcf)
        section.paragraphs.append(t("bigy.x.quality.noVcf"));
    else if (report.medianDepthDerived)
        section.paragraphs.append(joined(
            format(t, "bigy.x.quality.depth", {*report.medianDepthDerived}),
            t(*report.medianDepthDerived < solidMedianDepth ? "bigy.x.quality.depth.low" : "bigy.x.quality.depth.ok")));
    section.source = t("bigy.x.quality.source");
    return section;
}

BigYExplanationSection privateSection(const BigYReport& report, const Translator& t, AppLanguage language)
{
    BigYExplanationSection section;
    section.id = QStringLiteral("private");
    section.title = t("bigy.x.private.title");
    const std::int64_t n = std::int64_t(report.privateChecks.size());
    if (n == 0) {
        section.paragraphs.append(t("bigy.x.private.none"));
        return section;
    }
    section.paragraphs.append(
        joined(n == 1 ? t("bigy.x.private.one") : format(t, "bigy.x.private.many", {n}), t("bigy.x.private.def")));
    section.tableHeaders = {t("position"), t("bigy.col.change"), t("bigy.x.col.reads"), t("bigy.x.col.assessment")};
    for (std::size_t i = 0; i < report.privateChecks.size() && i < privateTableRows; ++i) {
        const VariantCheck& check = report.privateChecks[i];
        // Positions grouped as in the report's check tables, so that one position reads alike in both.
        section.tableRows.push_back({groupedNumber(check.position, rawValue(language)),
                                     check.ancestral + arrow + check.derived, readsText(check, t),
                                     assessment(check, t)});
    }
    if (report.files.vcf) {
        const auto good = std::count_if(report.privateChecks.begin(), report.privateChecks.end(), isClearlyConfirmed);
        section.closing.append(format(t, "bigy.x.private.summary", {std::int64_t(good), n - std::int64_t(good)}));
    }
    section.source = t("bigy.x.private.source");
    return section;
}

QString sideText(BigYNonMatching::Side side, const Translator& t)
{
    switch (side) {
    case BigYNonMatching::Side::mine: return t("bigy.x.side.mine");
    case BigYNonMatching::Side::minePrivate: return t("bigy.x.side.minePrivate");
    case BigYNonMatching::Side::other: return t("bigy.x.side.other");
    case BigYNonMatching::Side::unreadable: return t("bigy.x.side.unreadable");
    }
    return {};
}

QString reliabilityText(const BigYNonMatching& item, bool sameBranch, const Translator& t)
{
    if (!item.check)
        return t("bigy.x.rel.other");
    QString text = assessment(*item.check, t);
    if (item.check->site)
        text += QStringLiteral(" (") + readsText(*item.check, t) + QLatin1Char(')');
    if (sameBranch && item.check->onTree.value_or(false))
        text += t("bigy.x.rel.onTree");
    return text;
}

/// What the match and age sections share.
struct MatchFacts {
    bool found = false; ///< a closest match with listed differences
    std::int64_t k = 0;
    std::int64_t reliable = 0;
};

BigYExplanationSection matchSection(const BigYReport& report, bool showNames, const Translator& t, AppLanguage language,
                                    MatchFacts& facts)
{
    BigYExplanationSection section;
    section.id = QStringLiteral("match");
    section.title = t("bigy.x.match.title");
    if (report.matchListError) {
        // An unreadable list says nothing about the matches; it must not read as having none.
        section.paragraphs.append(format(t, "bigy.x.match.unreadable", {*report.matchListError}));
        return section;
    }
    const auto best = closestMatch(report);
    if (!best) {
        section.paragraphs.append(t("bigy.x.match.none"));
        return section;
    }
    const std::int64_t matchCount = std::int64_t(report.matches.size());
    QString first;
    if (matchCount == 1)
        first = t("bigy.x.match.one");
    else if (best->nonMatchingListed)
        first = format(t, "bigy.x.match.many", {matchCount});
    else
        first = format(t, "bigy.x.match.manyUnranked", {matchCount});
    if (showNames && !best->name.isEmpty())
        first = joined(first, format(t, "bigy.x.match.name", {best->name}));
    const QString mine = report.haplogroup ? report.haplogroup->haplogroup : QString();
    const QString& theirs = best->haplogroup;
    bool sameBranch = false;
    if (!theirs.isEmpty() && theirs == mine) {
        first = joined(first, format(t, "bigy.x.match.same", {theirs}));
        sameBranch = true;
    } else if (!theirs.isEmpty() && !mine.isEmpty()) {
        first = joined(first, format(t, "bigy.x.match.other", {theirs, mine}));
    }
    section.paragraphs.append(first);

    if (!best->nonMatchingListed) {
        // Without a column of differences nobody said how far apart the two men are: no count, no age.
        section.paragraphs.append(t("bigy.x.match.nm.unlisted"));
    } else {
        const std::vector<BigYNonMatching> items = classify(*best, report);
        facts.found = true;
        facts.k = std::int64_t(items.size());
        facts.reliable = reliableCount(items);
        if (facts.k >= 1) {
            section.paragraphs.append(
                format(t, countedKey("bigy.x.match.nm", double(facts.k), language).c_str(), {facts.k}));
            section.tableHeaders = {t("bigy.col.variant"), t("bigy.x.col.who"), t("bigy.x.col.reliable")};
            for (const BigYNonMatching& item : items)
                section.tableRows.push_back({item.label, sideText(item.side, t), reliabilityText(item, sameBranch, t)});
            section.closing.append(
                facts.reliable == facts.k
                    ? format(t, countedKey("bigy.x.match.countSame", double(facts.k), language).c_str(), {facts.k})
                    : format(t, "bigy.x.match.count", {facts.reliable, facts.k}));
            section.closing.append(t("bigy.x.match.caveat"));
            section.closing.append(t("bigy.x.match.blockTree"));
        } else {
            section.paragraphs.append(t("bigy.x.match.nm.zero"));
        }
    }

    QStringList str;
    if (best->y37)
        str.append(labelled(QStringLiteral("Y-37"), QString::number(*best->y37), language));
    if (best->y67)
        str.append(labelled(QStringLiteral("Y-67"), QString::number(*best->y67), language));
    if (best->y111)
        str.append(labelled(QStringLiteral("Y-111"), QString::number(*best->y111), language));
    if (best->strDifference && best->strCompared)
        str.append(format(t, "bigy.x.match.strBig", {*best->strDifference, *best->strCompared}));
    if (!str.isEmpty())
        section.closing.append(format(t, "bigy.x.match.str", {str.join(QStringLiteral(", "))}));
    if (showNames && !best->ancestor.isEmpty())
        section.closing.append(format(t, "bigy.x.match.ancestor", {best->ancestor}));
    section.source = t("bigy.x.match.source");
    return section;
}

BigYExplanationSection ageSection(const BigYReport& report, std::optional<int> birthYear, const MatchFacts& facts,
                                  const Translator& t, AppLanguage language)
{
    BigYExplanationSection section;
    section.id = QStringLiteral("age");
    section.title = t("bigy.x.age.title");
    const double rate = yearsPerSNP(report.callableBases);
    section.paragraphs.append(format(t, "bigy.x.age.rate", {std::int64_t(std::llround(rate))}));
    const YAge all = SNPClock::pairwise(facts.k, rate);
    const YAge rel = SNPClock::pairwise(facts.reliable, rate);
    if (facts.k >= 1) {
        const QString estimate = facts.reliable == facts.k
                                   ? format(t, countedKey("bigy.x.age.one", double(facts.reliable), language).c_str(),
                                            {facts.reliable, all.years})
                                   : format(t, "bigy.x.age.two", {facts.reliable, rel.years, facts.k, all.years});
        const std::int64_t low = std::min(all.low, rel.low);
        const std::int64_t high = std::max(all.high, rel.high);
        section.paragraphs.append(joined(estimate, format(t, "bigy.x.age.range", {low, high})));
        if (birthYear && *birthYear >= earliestBirthYear && *birthYear <= latestBirthYear)
            section.paragraphs.append(
                format(t, "bigy.x.age.calendar",
                       {*birthYear, std::int64_t(*birthYear) - high, std::int64_t(*birthYear) - low}));
        if (facts.k <= fewDifferences)
            section.paragraphs.append(t("bigy.x.age.few"));
    } else {
        section.paragraphs.append(format(t, "bigy.x.age.zero", {all.high}));
    }
    section.paragraphs.append(t("bigy.x.age.limit"));
    section.source = t("bigy.x.age.source");
    return section;
}

} // namespace

QString callableMillions(std::int64_t bases, AppLanguage language)
{
    QString millions = formatFixedQ(double(bases) / 1'000'000.0, callableDecimals);
    // German, French and Dutch write the decimal comma.
    if (language != AppLanguage::en)
        millions.replace(QLatin1Char('.'), QLatin1Char(','));
    return millions;
}

double yearsPerSNP(std::optional<std::int64_t> callableBases)
{
    if (callableBases && *callableBases >= minimumCallableForRate)
        return 1.0 / (double(*callableBases) * mutationRatePerBaseYear);
    return defaultYearsPerSNP;
}

QString assessment(const VariantCheck& check, const Translator& t)
{
    switch (check.verdict) {
    case Verdict::confirmed: return t(check.caution ? "bigy.x.q.difficult" : "bigy.x.q.good");
    case Verdict::weak: return t("bigy.x.q.weak");
    case Verdict::outsideRegions: return t("bigy.x.q.outside");
    case Verdict::notInVCF: return t("bigy.x.q.notInVCF");
    case Verdict::contradicted: return t("bigy.x.q.contradicted");
    case Verdict::unchecked: return t("bigy.x.q.unchecked");
    }
    return {};
}

QString readsText(const VariantCheck& check, const Translator& t)
{
    if (!check.site)
        return endash;
    if (const auto reads = BigYDatasetChecker::supportingReads(*check.site, check.derivedIsReference()))
        return format(t, "bigy.x.reads", {reads->first, reads->second});
    const auto depth = BigYDatasetChecker::trustedDepth(*check.site);
    return depth ? QString::number(*depth) : endash;
}

std::optional<BigYMatch> closestMatch(const BigYReport& report)
{
    const BigYMatch* best = nullptr;
    for (const BigYMatch& match : report.matches)
        if (!best || match.nonMatching.size() < best->nonMatching.size())
            best = &match;
    return best ? std::optional<BigYMatch>(*best) : std::nullopt;
}

std::vector<BigYNonMatching> classify(const BigYMatch& match, const BigYReport& report)
{
    QHash<std::int64_t, const VariantCheck*> privateByPosition;
    QHash<QString, const VariantCheck*> namedByName;
    QHash<std::int64_t, const VariantCheck*> namedByPosition;
    for (const VariantCheck& check : report.privateChecks)
        privateByPosition.insert(check.position, &check);
    for (const VariantCheck& check : report.namedChecks) {
        if (check.name)
            namedByName.insert(check.name->toUpper(), &check);
        namedByPosition.insert(check.position, &check);
    }

    std::vector<BigYNonMatching> items;
    for (qsizetype i = 0; i < match.nonMatching.size(); ++i) {
        BigYNonMatching item;
        item.id = std::ptrdiff_t(i);
        item.label = match.nonMatching[i];
        const auto take = [&item](BigYNonMatching::Side side, const VariantCheck* check) {
            item.side = side;
            if (check)
                item.check = *check;
        };
        if (const auto position = parseInt64(item.label.toStdString())) {
            if (const auto* check = privateByPosition.value(*position))
                take(BigYNonMatching::Side::minePrivate, check);
            else if (const auto* named = namedByPosition.value(*position))
                take(BigYNonMatching::Side::mine, named);
            else if (report.regions && !report.regions->contains("Y", *position))
                take(BigYNonMatching::Side::unreadable, nullptr);
            else
                take(BigYNonMatching::Side::other, nullptr);
        } else if (const auto* named = namedByName.value(item.label.toUpper())) {
            take(BigYNonMatching::Side::mine, named);
        } else {
            take(BigYNonMatching::Side::other, nullptr);
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::int64_t reliableCount(const std::vector<BigYNonMatching>& items)
{
    std::int64_t count = 0;
    for (const BigYNonMatching& item : items) {
        if (item.side == BigYNonMatching::Side::other)
            ++count;
        else if (item.side != BigYNonMatching::Side::unreadable && item.check && isClearlyConfirmed(*item.check))
            ++count;
    }
    return count;
}

const char* namedVariantsKey(std::int64_t total, std::int64_t onTree)
{
    const std::int64_t rest = total - onTree;
    if (total == 1)
        return onTree == 1 ? "bigy.x.where.named.one" : "bigy.x.where.named.oneOff";
    if (rest == 0)
        return "bigy.x.where.named.zero";
    if (onTree == 0)
        return "bigy.x.where.named.none";
    if (onTree == 1 && rest == 1)
        return "bigy.x.where.named.pair";
    if (onTree == 1)
        return "bigy.x.where.named.oneOnTree";
    if (rest == 1)
        return "bigy.x.where.named.oneLeft";
    return "bigy.x.where.named";
}

std::vector<BigYExplanationSection> sections(const BigYReport& report, std::optional<int> birthYear, bool showNames,
                                             const Translator& t, AppLanguage language)
{
    std::vector<BigYExplanationSection> out{where(report, t), quality(report, t, language)};
    if (report.files.privateVariants)
        out.push_back(privateSection(report, t, language));
    if (report.files.matches) {
        MatchFacts facts;
        out.push_back(matchSection(report, showNames, t, language, facts));
        if (facts.found)
            out.push_back(ageSection(report, birthYear, facts, t, language));
    }
    return out;
}

} // namespace sorvid::BigYExplainer

namespace sorvid {

std::vector<int> BigYExplanationSection::wideColumns() const
{
    constexpr qsizetype sentenceLength = 24; // a longer cell holds a sentence rather than a short value
    std::vector<int> wide;
    if (tableRows.empty())
        return wide;
    qsizetype columns = tableHeaders.size();
    for (const QStringList& row : tableRows)
        columns = std::max(columns, row.size());
    for (int c = 0; c < int(columns); ++c)
        if (std::any_of(tableRows.begin(), tableRows.end(),
                        [c](const QStringList& row) { return c < row.size() && row[c].size() > sentenceLength; }))
            wide.push_back(c);
    if (wide.empty() && columns > 0)
        wide.push_back(int(columns) - 1);
    return wide;
}

} // namespace sorvid
