#include "state/bigy/BigYViewRules.h"

#include "engine/bigy/BigYExplainer.h"
#include "engine/bigy/VariantVerdicts.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"

#include <QSet>
#include <QStringList>

#include <climits>

namespace sorvid::BigYViewRules {

namespace {

bool isEdgeBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

std::optional<std::int64_t> birthYear(const QString& typed)
{
    qsizetype begin = 0;
    qsizetype end = typed.size();
    while (begin < end && isEdgeBlank(typed[begin]))
        ++begin;
    while (end > begin && isEdgeBlank(typed[end - 1]))
        --end;
    if (begin == end)
        return std::nullopt;
    const QString inner = typed.mid(begin, end - begin);
    for (QChar c : inner)
        if (c.unicode() > 127)
            return std::nullopt;
    return parseInt64(inner.toStdString());
}

std::optional<int> explainerBirthYear(const QString& typed)
{
    const std::optional<std::int64_t> year = birthYear(typed);
    if (!year || *year < INT_MIN || *year > INT_MAX)
        return std::nullopt;
    return int(*year);
}

std::vector<Figure> figures(const BigYReport& report, const QString& languageCode)
{
    const auto grouped = [&](std::int64_t value) { return groupedNumber(value, languageCode); };
    std::vector<Figure> out;
    if (report.callableBases)
        out.push_back({"bigy.callable",
                       BigYExplainer::callableMillions(*report.callableBases,
                                                       appLanguageFromRaw(languageCode).value_or(AppLanguage::en))
                           + QStringLiteral(" Mb"),
                       "bigy.callable.help"});
    if (report.regionCount)
        out.push_back({"bigy.regions", grouped(*report.regionCount)});
    if (report.files.vcf) {
        out.push_back({"bigy.vcfPass", grouped(report.vcfPass) + QStringLiteral(" / ") + grouped(report.vcfSites)});
        out.push_back({"bigy.derivedPass", grouped(report.vcfDerivedPass)});
        out.push_back({"bigy.het", grouped(report.vcfHeterozygousPass), "bigy.het.help"});
    }
    if (report.medianDepthDerived)
        out.push_back({"bigy.depth", QString::number(*report.medianDepthDerived) + QChar(0x00D7), "bigy.depth.help"});
    if (report.chrYReads) {
        QString value = grouped(*report.chrYReads);
        if (report.totalMappedReads && *report.totalMappedReads >= 1)
            value += formatText(QStringLiteral(" (%.0f %%)"),
                                {double(*report.chrYReads) / double(*report.totalMappedReads) * 100.0});
        out.push_back({"bigy.reads", value});
    }
    return out;
}

std::optional<QString> matchesInfo(const BigYReport& report, const QString& pattern)
{
    if (report.matchCount < 1)
        return std::nullopt;
    QStringList parts;
    for (const auto& [haplogroup, count] : report.matchHaplogroupsByCount())
        parts.append(haplogroup + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    return formatText(pattern, {report.matchCount, parts.join(QStringLiteral(", "))});
}

QString filterCell(const QString& filter)
{
    if (filter.size() < filterCutLength)
        return filter;
    return filter.left(filterCutLength - 1) + QChar(0x2026);
}

CheckCells checkCells(const VariantCheck& check, const QString& languageCode)
{
    const QString dash = QStringLiteral("\u2013");
    const std::optional<VCFSite>& site = check.site;
    CheckCells cells;
    cells.variant = check.name.value_or(dash);
    cells.position = groupedNumber(check.position, languageCode);
    cells.change = check.ancestral + QChar(0x2192) + check.derived;
    if (check.inRegions)
        cells.region = *check.inRegions ? RegionMark::inside : RegionMark::outside;
    cells.genotype = site ? QString::fromStdString(site->genotype) : dash;
    const std::optional<std::int64_t> depth = site ? BigYDatasetChecker::trustedDepth(*site) : std::nullopt;
    cells.depth = depth ? QString::number(*depth) : dash;
    cells.quality = site && site->quality ? formatText(QStringLiteral("%.0f"), {*site->quality}) : dash;
    cells.filter = site ? filterCell(QString::fromStdString(site->filter)) : dash;
    return cells;
}

std::vector<VariantCheck> unconfirmed(const std::vector<VariantCheck>& checks)
{
    std::vector<VariantCheck> out;
    for (const VariantCheck& check : checks)
        if (!isClearlyConfirmed(check))
            out.push_back(check);
    return out;
}

bool mixesKits(const DNAFileSummary& file, const std::vector<DNAFileSummary>& files)
{
    QSet<QString> kits;
    for (const DNAFileSummary& other : files)
        if (other.owner == file.owner && (other.kind == DNAFileKind::yDNA || other.kind == DNAFileKind::regions)
            && other.provenance.kitNumber)
            kits.insert(*other.provenance.kitNumber);
    return kits.size() >= 2;
}

} // namespace sorvid::BigYViewRules
