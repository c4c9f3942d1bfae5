// y LIST: the Y haplogroup of a Y-SNP list, read as the Y haplogroup card reads it (named variants, or
// results with a derived or ancestral state), on the installed YFull tree, else on the backbone.
// y-import FILE: installs a YFull tree JSON file as the application's Y tree.

#include "Probe.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/folders/AppFolders.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue yCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one file of SNP names")};
    const std::filesystem::path list = toPath(arguments[0]);
    if (!std::filesystem::is_regular_file(list))
        throw UsageError{QStringLiteral("no such file")};
    const QSet<QString> derived = YHaplogroupClassifier::derivedSNPNames(list);
    const YTree tree = YTreeStore::shared().detailedTree().value_or(YTree::backbone());
    const auto result = YHaplogroupClassifier::classify(derived, tree);
    if (!result)
        return QJsonObject{{QStringLiteral("haplogroup"), QJsonValue::Null},
                           {QStringLiteral("treeSource"), tree.sourceName()},
                           {QStringLiteral("path"), QJsonArray()}};
    QJsonArray path;
    for (const YPathStep& step : result->path)
        path.append(step.name);
    return QJsonObject{{QStringLiteral("haplogroup"), result->haplogroup},
                       {QStringLiteral("treeSource"), result->treeSource},
                       {QStringLiteral("path"), path}};
}

static QJsonValue yImportCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one YFull tree JSON file")};
    YTreeStore::shared().importTree(toPath(arguments[0]));
    const auto tree = YTreeStore::shared().detailedTree();
    return QJsonObject{{QStringLiteral("installed"), toQString(YTreeStore::fileURL())},
                       {QStringLiteral("nodes"), qint64(tree ? tree->count() : 0)}};
}

SORVID_PROBE_COMMAND("y", "LIST", yCommand);
SORVID_PROBE_COMMAND("y-import", "FILE", yImportCommand);

} // namespace sorvid::probe
