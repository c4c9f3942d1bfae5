// ancestry FILE: the continental ancestry estimate of a chip file or VCF, from the installed allele-
// frequency table, run to convergence.

#include "Probe.h"
#include "engine/coordinates/GenomeBuild.h"
#include "engine/foundation/ContentReaders.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "engine/population/AncestryEstimator.h"
#include "engine/population/KitCalls.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue ancestryCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one file")};
    const auto table = AlleleFrequencyStore::shared().table();
    if (!table)
        throw Error(QStringLiteral("No allele-frequency table is installed."));
    const auto file = toPath(arguments[0]);
    const LoadedContent content = contentReaderFor(file).read(file, noProgress, jobCancelCheck());
    const auto* variants = std::get_if<VariantsContent>(&content.value);
    if (!variants || !variants->records)
        throw Error(QStringLiteral("The file holds no genotypes."));
    // No label reads as GRCh37; a label of another assembly is refused rather than guessed.
    const auto& label = content.summary().detectedReference;
    const auto build = label ? GenomeBuilds::from(label) : std::optional(GenomeBuild::grch37);
    if (!build)
        throw Error(QStringLiteral("The file's positions are on another assembly (%1).").arg(*label));
    const KitCalls calls = kitCalls(*variants->records);
    const auto estimate =
        AncestryEstimator::estimate(AncestryEstimator::observations(calls.keys, calls.codes, *build, *table));
    if (!estimate)
        throw Error(QStringLiteral("Too few markers of the file are in the allele-frequency table."));
    QJsonObject proportions;
    for (const SuperPopulation population : allSuperPopulations)
        proportions.insert(caseName(population), estimate->proportion(population));
    return QJsonObject{{QStringLiteral("proportions"), proportions},
                       {QStringLiteral("markersUsed"), estimate->markersUsed}};
}

SORVID_PROBE_COMMAND("ancestry", "FILE", ancestryCommand);

} // namespace sorvid::probe
