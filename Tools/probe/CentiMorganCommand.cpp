// centimorgan grch37|grch38 CHROM POS...: the genetic position, in centiMorgans, of each 1-based
// position on chromosome CHROM (1 to 22, X or 23) through the installed genetic map of the build, or null
// where the map gives none.

#include "Probe.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "platform/tasks/Error.h"
#include "platform/text/Numbers.h"

#include <QJsonArray>

namespace sorvid::probe {

static QJsonValue centiMorganCommand(const QStringList& arguments)
{
    if (arguments.size() < 3)
        throw UsageError{QStringLiteral("a build, a chromosome and at least one position")};
    const auto build = genomeBuildFromRaw(arguments[0]);
    if (!build)
        throw UsageError{QStringLiteral("the build is grch37 or grch38")};
    const QString& name = arguments[1];
    const auto number = parseInt64(name.toStdString());
    const int chromosome = name == QLatin1String("X") ? 23 : number && *number >= 1 && *number <= 23 ? int(*number) : 0;
    if (chromosome == 0)
        throw UsageError{QStringLiteral("the chromosome is 1 to 22, X or 23")};
    const auto map = GeneticMapStore::forBuild(*build).map();
    if (!map)
        throw Error(QStringLiteral("No genetic map of %1 is installed.").arg(arguments[0]));
    QJsonArray results;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const auto position = parseInt64(arguments[i].toStdString());
        if (!position)
            throw UsageError{QStringLiteral("not a position: %1").arg(arguments[i])};
        const auto cM = map->centiMorgan(chromosome, *position);
        results.append(cM ? QJsonValue(*cM) : QJsonValue(QJsonValue::Null));
    }
    return results;
}

SORVID_PROBE_COMMAND("centimorgan", "grch37|grch38 CHROM POS...", centiMorganCommand);

} // namespace sorvid::probe
