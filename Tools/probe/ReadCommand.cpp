// read FILE: the summary of a file after a full load, as the detail view shows it, with its warning keys.

#include "Probe.h"
#include "engine/foundation/ContentReaders.h"
#include "platform/folders/AppFolders.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue readCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one file")};
    const auto file = toPath(arguments[0]);
    const LoadedContent content = contentReaderFor(file).read(file, noProgress, jobCancelCheck());
    const DatasetSummary& summary = content.summary();
    QJsonObject counts;
    for (const auto& [chrom, count] : summary.chromosomeCounts)
        counts.insert(chrom, qint64(count));
    QJsonArray warnings;
    for (const QString& key : summary.warnings)
        warnings.append(key);
    return QJsonObject{{QStringLiteral("formatName"), summary.formatName},
                       {QStringLiteral("totalRecords"), qint64(summary.totalRecords)},
                       {QStringLiteral("noCallCount"), qint64(summary.noCallCount)},
                       {QStringLiteral("chromosomeCounts"), counts},
                       {QStringLiteral("warnings"), warnings}};
}

SORVID_PROBE_COMMAND("read", "FILE", readCommand);

} // namespace sorvid::probe
