// ancient-import FILE: installs an AADR annotation table (".anno") as the application's ancient-sample
// catalogue and tells how many samples it kept.
// ancient y HAPLOGROUP | ancient mt HAPLOGROUP: the ranked ancient samples that share a branch with a
// user of that haplogroup: Y on the installed YFull tree (else the backbone), the node found by name or
// SNP as the matcher finds a sample's; mt on the embedded phylogeny.

#include "Probe.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/AncientMatcher.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/folders/AppFolders.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue ancientImportCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one annotation file")};
    AncientDNAStore::shared().importFile(toPath(arguments[0]));
    const auto samples = AncientDNAStore::shared().samples();
    return QJsonObject{{QStringLiteral("installed"), toQString(AncientDNAStore::fileURL())},
                       {QStringLiteral("samples"), qint64(samples ? samples->size() : 0)}};
}

static QJsonValue ancientCommand(const QStringList& arguments)
{
    if (arguments.size() != 2 || (arguments[0] != QLatin1String("y") && arguments[0] != QLatin1String("mt")))
        throw UsageError{QStringLiteral("y or mt, and a haplogroup")};
    const auto samples = AncientDNAStore::shared().samples();
    if (!samples)
        throw UsageError{QStringLiteral("no readable ancient-sample catalogue is installed")};
    std::vector<AncientMatch> matches;
    if (arguments[0] == QLatin1String("y")) {
        const YTree tree = YTreeStore::shared().detailedTree().value_or(YTree::backbone());
        const auto node = tree.node(arguments[1]);
        if (!node)
            throw UsageError{QStringLiteral("the haplogroup names no node of the tree")};
        matches = AncientMatcher::yMatches(*samples, tree, *node);
    } else {
        matches = AncientMatcher::mtMatches(*samples, arguments[1]);
    }
    QJsonArray list;
    for (const AncientMatch& m : matches)
        list.append(QJsonObject{{QStringLiteral("id"), m.sample.id},
                                {QStringLiteral("sharedBranch"), m.sharedBranch},
                                {QStringLiteral("sharedDepth"), qint64(m.sharedDepth)},
                                {QStringLiteral("ownBranch"), m.isOnOwnBranch},
                                {QStringLiteral("dateBP"), m.sample.dateBP ? QJsonValue(qint64(*m.sample.dateBP))
                                                                           : QJsonValue(QJsonValue::Null)}});
    return QJsonObject{{QStringLiteral("samples"), qint64(samples->size())}, {QStringLiteral("matches"), list}};
}

SORVID_PROBE_COMMAND("ancient-import", "FILE", ancientImportCommand);
SORVID_PROBE_COMMAND("ancient", "y|mt HAPLOGROUP", ancientCommand);

} // namespace sorvid::probe
