// read FILE: the summary of a file after a full load, as the detail view shows it.

#include "Probe.h"
#include "engine/foundation/ContentReaders.h"
#include "platform/folders/AppFolders.h"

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
    return QJsonObject{{QStringLiteral("formatName"), summary.formatName},
                       {QStringLiteral("totalRecords"), qint64(summary.totalRecords)},
                       {QStringLiteral("noCallCount"), qint64(summary.noCallCount)},
                       {QStringLiteral("chromosomeCounts"), counts}};
}

SORVID_PROBE_COMMAND("read", "FILE", readCommand);

} // namespace sorvid::probe
