// lift grch37|grch38 CHROM POS...: each 1-based position lifted through the installed chain of the
// source build, as {chromosome, position}, or null where it does not lift.

#include "Probe.h"
#include "engine/coordinates/LiftOverStore.h"
#include "platform/tasks/Error.h"
#include "platform/text/Numbers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue liftCommand(const QStringList& arguments)
{
    if (arguments.size() < 3)
        throw UsageError{QStringLiteral("a build, a chromosome and at least one position")};
    const auto build = genomeBuildFromRaw(arguments[0]);
    if (!build)
        throw UsageError{QStringLiteral("the build is grch37 or grch38")};
    if (!LiftOverStore::shared().chain(*build))
        throw Error(QStringLiteral("No chain of %1 is installed.").arg(arguments[0]));
    QJsonArray results;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const auto position = parseInt64(arguments[i].toStdString());
        if (!position)
            throw UsageError{QStringLiteral("not a position: %1").arg(arguments[i])};
        const auto lifted = LiftOverStore::shared().lift(arguments[1], *position, *build);
        if (!lifted)
            results.append(QJsonValue::Null);
        else
            results.append(QJsonObject{{QStringLiteral("chromosome"), lifted->chromosome},
                                       {QStringLiteral("position"), qint64(lifted->position)}});
    }
    return results;
}

SORVID_PROBE_COMMAND("lift", "grch37|grch38 CHROM POS...", liftCommand);

} // namespace sorvid::probe
