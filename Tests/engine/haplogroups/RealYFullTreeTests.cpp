// The published YFull tree, when it is at hand: it imports, and a man carrying one SNP of every branch
// on the way to a deep leaf is placed on that leaf. The expected path comes from Qt's own JSON reader,
// independently of the tree's reader.

#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/zip/ZipReader.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

std::optional<QByteArray> publishedTreeJson()
{
    const auto data = test::publishedData();
    if (!data || !std::filesystem::exists(*data / "tree_14.02.0.zip"))
        return std::nullopt;
    ZipReader zip(*data / "tree_14.02.0.zip");
    while (const auto entry = zip.nextEntry()) {
        if (entry->type != ZipEntry::Type::file || !entry->name.ends_with(".json"))
            continue;
        QByteArray bytes;
        char buffer[1 << 16];
        while (const std::size_t n = zip.read(buffer, sizeof buffer))
            bytes.append(buffer, qsizetype(n));
        return bytes;
    }
    return std::nullopt;
}

struct DeepLeaf {
    QString name;
    QStringList pathNames;
    QSet<QString> derived; ///< the first SNP name of every node on the path that has one
    int nodes = 0;
};

DeepLeaf deepestLeaf(const QByteArray& json)
{
    DeepLeaf best;
    std::vector<std::pair<QJsonObject, QList<QJsonObject>>> stack{{QJsonDocument::fromJson(json).object(), {}}};
    while (!stack.empty()) {
        auto [node, ancestors] = stack.back();
        stack.pop_back();
        ++best.nodes;
        ancestors.append(node);
        const QJsonArray children = node.value(QStringLiteral("children")).toArray();
        if (children.isEmpty() && ancestors.size() > best.pathNames.size()) {
            best.pathNames.clear();
            best.derived.clear();
            for (const QJsonObject& step : ancestors) {
                best.pathNames.append(step.value(QStringLiteral("id")).toString());
                const QString snps = step.value(QStringLiteral("snps")).toString();
                const QString first =
                    snps.split(QStringLiteral(", ")).first().split(QLatin1Char('/')).first().trimmed();
                if (!first.isEmpty())
                    best.derived.insert(first.toUpper());
            }
            best.name = best.pathNames.back();
        }
        for (const QJsonValue& child : children)
            stack.emplace_back(child.toObject(), ancestors);
    }
    if (!best.pathNames.isEmpty() && best.pathNames.front().isEmpty())
        best.pathNames.front() = QStringLiteral("Y-Adam");
    return best;
}

} // namespace

TEST(RealYFullTree, ImportsAndPlacesADeepLeaf)
{
    const auto json = publishedTreeJson();
    if (!json)
        GTEST_SKIP() << "the published YFull tree is not at hand";
    const DeepLeaf leaf = deepestLeaf(*json);
    ASSERT_GT(leaf.pathNames.size(), 40);

    test::TempDir dir;
    test::writeBytes(dir / "tree.json", *json);
    YTreeStore& store = YTreeStore::shared();
    store.remove();
    store.importTree(dir / "tree.json");
    EXPECT_TRUE(std::filesystem::exists(dir / "tree.json")); // the user's file stays
    const auto tree = store.detailedTree();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->count(), leaf.nodes);
    EXPECT_EQ(tree->count(), 67533);

    const auto result = YHaplogroupClassifier::classify(leaf.derived, *tree);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->haplogroup, leaf.name);
    EXPECT_EQ(result->treeSource, QStringLiteral("YFull"));
    QStringList path;
    for (const YPathStep& step : result->path)
        path.append(step.name);
    EXPECT_EQ(path, leaf.pathNames);
    EXPECT_EQ(result->matchedSNPs, leaf.derived.size());
    EXPECT_TRUE(result->tmrca || result->formed);
    store.remove();
}
