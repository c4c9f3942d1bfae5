// bigy DIR: the check of the one Big Y dataset in a data folder, as the Big Y card runs it.

#include "Probe.h"
#include "engine/bigy/BigYDatasetChecker.h"
#include "engine/intake/FileScanner.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

namespace {

const char* verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::confirmed: return "confirmed";
    case Verdict::weak: return "weak";
    case Verdict::outsideRegions: return "outsideRegions";
    case Verdict::notInVCF: return "notInVCF";
    case Verdict::contradicted: return "contradicted";
    case Verdict::unchecked: return "unchecked";
    }
    return "";
}

QJsonValue optionalNumber(const std::optional<std::int64_t>& value)
{
    return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
}

QJsonArray checks(const std::vector<VariantCheck>& list)
{
    QJsonArray out;
    for (const VariantCheck& check : list) {
        QJsonObject item{{QStringLiteral("position"), double(check.position)},
                         {QStringLiteral("verdict"), QString::fromLatin1(verdictName(check.verdict))},
                         {QStringLiteral("caution"),
                          check.caution ? QJsonValue(rawValue(*check.caution)) : QJsonValue(QJsonValue::Null)}};
        if (check.name)
            item[u"name"] = *check.name;
        out.append(item);
    }
    return out;
}

QJsonValue bigYCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one folder")};
    const auto files = FileScanner::scan(toPath(arguments[0]));
    if (!files)
        throw Error(QStringLiteral("The folder cannot be read: ") + arguments[0]);
    std::optional<BigYDatasetFiles> dataset;
    for (const DNAFileSummary& file : *files) {
        const auto found = BigYDatasetFiles::collect(file, *files);
        if (!found)
            continue;
        if (dataset && *dataset != *found)
            throw Error(QStringLiteral("The folder holds more than one Big Y dataset."));
        dataset = found;
    }
    if (!dataset)
        throw Error(QStringLiteral("The folder holds no Big Y dataset."));

    const BigYReport report = BigYDatasetChecker::run(*dataset);
    QJsonObject out{
        {QStringLiteral("vcfSites"), double(report.vcfSites)},
        {QStringLiteral("vcfPass"), double(report.vcfPass)},
        {QStringLiteral("vcfDerivedPass"), double(report.vcfDerivedPass)},
        {QStringLiteral("vcfHeterozygousPass"), double(report.vcfHeterozygousPass)},
        {QStringLiteral("medianDepthDerived"), optionalNumber(report.medianDepthDerived)},
        {QStringLiteral("regionCount"), optionalNumber(report.regionCount)},
        {QStringLiteral("callableBases"), optionalNumber(report.callableBases)},
        {QStringLiteral("chrYReads"), optionalNumber(report.chrYReads)},
        {QStringLiteral("totalMappedReads"), optionalNumber(report.totalMappedReads)},
        {QStringLiteral("haplogroup"),
         report.haplogroup ? QJsonValue(report.haplogroup->haplogroup) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("namedChecks"), checks(report.namedChecks)},
        {QStringLiteral("privateChecks"), checks(report.privateChecks)},
        {QStringLiteral("matchCount"), double(report.matchCount)},
    };
    QJsonArray members;
    for (const auto& path : dataset->all())
        members.append(toQString(path));
    out[u"files"] = members;
    return out;
}

} // namespace

SORVID_PROBE_COMMAND("bigy", "DIR", bigYCommand);

} // namespace sorvid::probe
