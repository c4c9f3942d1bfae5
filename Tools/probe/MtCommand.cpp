// mt FASTA: the mitochondrial haplogroup of a sequence file, as the mt haplogroup card classifies it
// (no tolerance).

#include "Probe.h"
#include "engine/haplogroups/MtAligner.h"
#include "engine/haplogroups/MtHaplogroupClassifier.h"
#include "platform/folders/AppFolders.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

static QJsonArray texts(const std::vector<std::string>& polys)
{
    QJsonArray array;
    for (const std::string& poly : polys)
        array.append(QString::fromStdString(poly));
    return array;
}

static QJsonValue mtCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one FASTA file")};
    const MtSampleProfile profile = MtAligner::profile(toPath(arguments[0]));
    const MtHaplogroupResult result = MtHaplogroupClassifier::classify(profile);
    return QJsonObject{{QStringLiteral("haplogroup"), result.best.name},
                       {QStringLiteral("quality"), result.best.quality},
                       {QStringLiteral("mutations"), texts(profile.mutations)},
                       {QStringLiteral("missing"), texts(result.best.missing)},
                       {QStringLiteral("extra"), texts(result.best.extra)}};
}

SORVID_PROBE_COMMAND("mt", "FASTA", mtCommand);

} // namespace sorvid::probe
