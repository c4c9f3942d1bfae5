// compare A B: the comparison of two files of the data folder as the main window makes it, A as the base,
// with the installed chains, genetic maps and allele frequencies. Autosomal files give the relationship,
// the figures and the segments; the other categories give their records' fields.

#include "CompareRecords.h"
#include "Probe.h"
#include "engine/comparison/ComparisonEngine.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/intake/FileScanner.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

static QJsonArray segmentList(const std::vector<IBDSegment>& segments)
{
    QJsonArray list;
    for (const IBDSegment& s : segments) {
        QJsonObject segment{{QStringLiteral("chromosome"), s.chromosome},
                            {QStringLiteral("start"), qint64(s.start)},
                            {QStringLiteral("end"), qint64(s.end)},
                            {QStringLiteral("snps"), s.snps},
                            {QStringLiteral("centiMorgan"), s.centiMorgan}};
        if (s.rareSharedAlleles)
            segment[QStringLiteral("rareSharedAlleles")] = *s.rareSharedAlleles;
        list.append(segment);
    }
    return list;
}

static DNAFileSummary summaryOf(const QString& argument)
{
    const auto path = toPath(argument);
    const auto summary = FileScanner::summary(path, std::nullopt, {});
    if (!summary)
        throw FileStreamingError::fileNotFound();
    return *summary;
}

static QJsonValue record(const AutosomalComparison& result)
{
    const std::string_view key = result.relationshipKey();
    return QJsonObject{
        {QStringLiteral("relationshipKey"), QString::fromUtf8(key.data(), qsizetype(key.size()))},
        {QStringLiteral("matchedBy"), rawValue(result.matchedBy)},
        {QStringLiteral("build"), result.build ? QJsonValue(rawValue(*result.build)) : QJsonValue()},
        {QStringLiteral("snpsA"), qint64(result.snpsA)},
        {QStringLiteral("snpsB"), qint64(result.snpsB)},
        {QStringLiteral("overlap"), qint64(result.overlap)},
        {QStringLiteral("ibs0"), qint64(result.ibs0)},
        {QStringLiteral("ibs1"), qint64(result.ibs1)},
        {QStringLiteral("ibs2"), qint64(result.ibs2)},
        {QStringLiteral("comparableCM"), result.comparableCM},
        {QStringLiteral("largestCM"), result.largestCM()},
        {QStringLiteral("xOverlap"), qint64(result.xOverlap)},
        {QStringLiteral("xComparableCM"), result.xComparableCM},
        {QStringLiteral("sexA"), rawValue(result.sexA)},
        {QStringLiteral("sexB"), rawValue(result.sexB)},
        {QStringLiteral("geneticMapUsed"), result.geneticMapUsed},
        {QStringLiteral("halfIdentical"), segmentList(result.halfIdentical)},
        {QStringLiteral("fullyIdentical"), segmentList(result.fullyIdentical)},
        {QStringLiteral("xSegments"), segmentList(result.xSegments)},
    };
}

static QJsonValue compareCommand(const QStringList& arguments)
{
    if (arguments.size() != 2)
        throw UsageError{QStringLiteral("two files, the base first")};
    const DNAFileSummary a = summaryOf(arguments[0]);
    const DNAFileSummary b = summaryOf(arguments[1]);
    const FileComparisonResult result = ComparisonEngine::compare(a, b, {});
    return std::visit([](const auto& kind) { return record(kind); }, result);
}

SORVID_PROBE_COMMAND("compare", "A B", compareCommand);

} // namespace sorvid::probe
