// chip-hg FILE [--positions FILE]: the Y and mitochondrial markers of a chip raw-data file and what the
// haplogroup engines make of them: the mt placement in the coarse mode of the chip card (at least 100 mt
// calls), the Y-SNPs called derived through a YBrowse position list (the one given, checked as an install
// would check it, else the installed one), and the Y placement of those names on the installed YFull tree,
// else on the backbone, with the figures by which a placement is judged and whether the chip card keeps it.

#include "Probe.h"
#include "engine/haplogroups/ChipHaplogroups.h"
#include "engine/haplogroups/MtHaplogroupClassifier.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "state/haplogroups/ChipHaplogroupAnalysis.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace sorvid::probe {

namespace {

QJsonArray sortedNames(const QSet<QString>& names)
{
    QStringList list(names.begin(), names.end());
    std::sort(list.begin(), list.end());
    return QJsonArray::fromStringList(list);
}

QJsonValue mtPlacement(const ChipUniparentalMarkers& markers)
{
    if (markers.mt.size() < ChipHaplogroupAnalysis::fewestMtMarkers)
        return QJsonValue::Null;
    const MtHaplogroupResult result =
        MtHaplogroupClassifier::classify(ChipHaplogroups::mtProfile(markers.mt), ChipHaplogroupAnalysis::mtTolerance);
    QJsonArray mutations;
    for (const std::string& poly : result.profile.mutations)
        mutations.append(QString::fromStdString(poly));
    QJsonArray lineage;
    for (const QString& name : result.lineage)
        lineage.append(name);
    return QJsonObject{{QStringLiteral("haplogroup"), result.best.name},
                       {QStringLiteral("quality"), result.best.quality},
                       {QStringLiteral("lineage"), lineage},
                       {QStringLiteral("mutations"), mutations}};
}

std::shared_ptr<const YSNPPositionTable> positionTable(const QStringList& arguments)
{
    const qsizetype flag = arguments.indexOf(QStringLiteral("--positions"));
    if (flag < 0)
        return YSNPPositionStore::shared().table();
    const auto bytes = readWholeFile(toPath(arguments[flag + 1]), YSNPPositionStore::maximumFileBytes);
    if (!bytes)
        throw UsageError{QStringLiteral("no such position file")};
    return std::make_shared<const YSNPPositionTable>(YSNPPositionStore::decode(*bytes));
}

QJsonValue yPlacement(const QSet<QString>& derived)
{
    const YTree tree = YTreeStore::shared().detailedTree().value_or(YTree::backbone());
    const auto result = YHaplogroupClassifier::classify(derived, tree);
    if (!result)
        return QJsonValue::Null;
    QJsonArray path;
    for (const YPathStep& step : result->path)
        path.append(step.name);
    return QJsonObject{{QStringLiteral("haplogroup"), result->haplogroup},
                       {QStringLiteral("treeSource"), result->treeSource},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("matchedSNPs"), qint64(result->matchedSNPs)},
                       {QStringLiteral("offPathHits"), qint64(result->offPathHits)},
                       {QStringLiteral("accepted"), ChipHaplogroupAnalysis::acceptsYPlacement(*result)}};
}

QJsonValue chipCommand(const QStringList& arguments)
{
    const bool shapeOk =
        arguments.size() == 1 || (arguments.size() == 3 && arguments[1] == QLatin1String("--positions"));
    if (!shapeOk)
        throw UsageError{QStringLiteral("one chip file, optionally --positions and a YBrowse VCF")};
    const ChipUniparentalMarkers markers = ChipHaplogroups::readMarkers(toPath(arguments[0]));

    QJsonObject out{{QStringLiteral("yMarkers"), qint64(markers.y.size())},
                    {QStringLiteral("mtMarkers"), qint64(markers.mt.size())},
                    {QStringLiteral("mt"), mtPlacement(markers)},
                    {QStringLiteral("positions"), QJsonValue::Null},
                    {QStringLiteral("yDerived"), QJsonValue::Null},
                    {QStringLiteral("y"), QJsonValue::Null}};
    if (markers.y.empty())
        return out;
    const auto table = positionTable(arguments);
    if (!table)
        return out;
    const QSet<QString> derived = ChipHaplogroups::yDerived(markers, *table);
    out[QStringLiteral("positions")] = qint64(table->size());
    out[QStringLiteral("yDerived")] = sortedNames(derived);
    out[QStringLiteral("y")] = yPlacement(derived);
    return out;
}

} // namespace

SORVID_PROBE_COMMAND("chip-hg", "FILE [--positions FILE]", chipCommand);

} // namespace sorvid::probe
