// ancestry FILE: the continental ancestry estimate of a chip file or VCF as the ancestry card makes it,
// from the installed allele-frequency table, run to convergence.

#include "Probe.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/intake/FileScanner.h"
#include "engine/interpretation/AncestryRun.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue ancestryCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one file")};
    const auto summary = FileScanner::summary(toPath(arguments[0]), std::nullopt, {});
    if (!summary)
        throw FileStreamingError::fileNotFound();
    const auto& label = summary->provenance.referenceBuild;
    switch (AncestryRun::buildFit(label)) {
    case AncestryRun::BuildFit::grch37: break;
    case AncestryRun::BuildFit::grch38:
        throw Error(QStringLiteral("The file's positions are GRCh38; the allele frequencies are GRCh37."));
    case AncestryRun::BuildFit::otherAssembly:
        throw Error(
            QStringLiteral("The file's positions are on another assembly (%1).").arg(label.value_or(QString())));
    }
    const AncestryRun::Finding finding = AncestryRun::withInstalledTable(summary->url);
    if (finding.tableMissing)
        throw Error(QStringLiteral("No readable allele-frequency table is installed."));
    if (finding.partialVariantList)
        throw Error(QStringLiteral("The VCF lists only variants, too few of them for a whole genome."));
    if (!finding.estimate)
        throw Error(QStringLiteral("Too few markers of the file are in the allele-frequency table."));
    QJsonObject proportions;
    for (const SuperPopulation population : allSuperPopulations)
        proportions.insert(caseName(population), finding.estimate->proportion(population));
    return QJsonObject{{QStringLiteral("proportions"), proportions},
                       {QStringLiteral("markersUsed"), finding.estimate->markersUsed}};
}

SORVID_PROBE_COMMAND("ancestry", "FILE", ancestryCommand);

} // namespace sorvid::probe
