// y LIST: the Y haplogroup of a list of derived SNP names (one a line or comma-separated, as a named-variants
// list gives them) on the installed YFull tree, else on the backbone.
// y-import FILE: installs a YFull tree JSON file as the application's Y tree.

#include "Probe.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace sorvid::probe {

static QSet<QString> readNameList(const std::filesystem::path& file)
{
    const auto bytes = readWholeFile(file);
    if (!bytes)
        throw UsageError{QStringLiteral("no such file")};
    QSet<QString> names;
    static const QRegularExpression separators(QStringLiteral("[,\\r\\n]"));
    for (const QString& piece : QString::fromUtf8(*bytes).split(separators, Qt::SkipEmptyParts)) {
        const QString name = piece.trimmed().toUpper();
        if (!name.isEmpty())
            names.insert(name);
    }
    return names;
}

static QJsonValue yCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one file of SNP names")};
    const QSet<QString> derived = readNameList(toPath(arguments[0]));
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
