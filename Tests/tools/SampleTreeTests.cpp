// The invented family's tree, written as GEDCOM, Gramps XML and gzipped Gramps XML, held against the
// family's truth and against its DNA: the three files give the same relationships, the tree check finds
// every true relative consistent with the tree, and a swapped sample stands out.

#include "engine/comparison/GenotypeLoader.h"
#include "engine/genealogy/GedcomTree.h"
#include "engine/genealogy/TreeCheck.h"
#include "engine/genealogy/UploadExport.h"
#include "engine/intake/FileScanner.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

/// The sample family once for all tests of this file.
class SampleTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new test::TempDir;
        const test::ToolResult result = test::writeSampleFamily(folder->path(), 5, "small");
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        truth = new QJsonObject(QJsonDocument::fromJson(test::readFile(folder->path() / "truth.json")).object());
    }
    static void TearDownTestSuite()
    {
        delete truth;
        delete folder;
    }

    static QString id(const QString& name, const char* format)
    {
        return (*truth)[u"tree"][u"ids"][name][QLatin1String(format)].toString();
    }
    static QStringList names()
    {
        QStringList out;
        for (const QJsonValue& person : (*truth)[u"people"].toArray())
            out << person[u"name"].toString();
        return out;
    }

    static test::TempDir* folder;
    static QJsonObject* truth;
};

test::TempDir* SampleTreeTest::folder = nullptr;
QJsonObject* SampleTreeTest::truth = nullptr;

/// A relationship with its common ancestors named, so that trees with other identifiers compare.
std::optional<GedcomTree::Relationship> named(const GedcomTree& tree, const QString& a, const QString& b)
{
    std::optional<GedcomTree::Relationship> relationship = tree.relationship(a, b);
    if (relationship) {
        for (QString& ancestor : relationship->commonAncestors)
            ancestor = tree.individuals.value(ancestor).name;
        relationship->commonAncestors.sort();
    }
    return relationship;
}

/// What the truth's relationship label means in generations up from each person (the smaller first).
std::optional<std::pair<std::pair<int, int>, bool>> expectedShape(const QString& label)
{
    using Shape = std::pair<std::pair<int, int>, bool>;
    static const std::map<QString, Shape> shapes{
        {QStringLiteral("parent-child"), {{0, 1}, false}},  {QStringLiteral("grandparent-grandchild"), {{0, 2}, false}},
        {QStringLiteral("full-siblings"), {{1, 1}, false}}, {QStringLiteral("half-siblings"), {{1, 1}, true}},
        {QStringLiteral("avuncular"), {{1, 2}, false}},     {QStringLiteral("half-avuncular"), {{1, 2}, true}},
        {QStringLiteral("first-cousins"), {{2, 2}, false}}, {QStringLiteral("half-first-cousins"), {{2, 2}, true}},
    };
    const auto found = shapes.find(label);
    if (found == shapes.end())
        return std::nullopt;
    return found->second;
}

/// Every person linked to their own individual, or with the links of two people exchanged.
std::vector<TreeCheck::LinkedPerson> linkedFamily(const QStringList& people, const QString& swapA = {},
                                                  const QString& swapB = {})
{
    std::vector<TreeCheck::LinkedPerson> linked;
    for (const QString& name : people) {
        const QString individual = name == swapA ? swapB : name == swapB ? swapA : name;
        linked.push_back({name, individual});
    }
    return linked;
}

} // namespace

TEST_F(SampleTreeTest, TheThreeTreeFilesGiveTheRelationshipsOfTheTruth)
{
    const GedcomTree gedcom = GedcomTree::load(folder->path() / "family-tree.ged");
    const GedcomTree xml = GedcomTree::load(folder->path() / "family-tree-gramps.xml");
    const GedcomTree gzipped = GedcomTree::load(folder->path() / "family-tree.gramps");
    const QStringList people = names();
    ASSERT_EQ(gedcom.individuals.size(), people.size());
    EXPECT_EQ(xml.individuals.size(), people.size());
    EXPECT_EQ(gzipped.individuals.size(), people.size());
    EXPECT_EQ(gedcom.individuals.value(id(QStringLiteral("Jonas"), "gedcom")).name, QStringLiteral("Jonas Berger"));

    int related = 0;
    for (const QJsonValue& pair : (*truth)[u"pairs"].toArray()) {
        const QString a = pair[u"a"].toString(), b = pair[u"b"].toString();
        const QString label = pair[u"relationship"].toString();
        const auto fromGedcom = named(gedcom, id(a, "gedcom"), id(b, "gedcom"));
        EXPECT_EQ(named(xml, id(a, "gramps"), id(b, "gramps")), fromGedcom) << a.toStdString() << b.toStdString();
        EXPECT_EQ(named(gzipped, id(a, "gramps"), id(b, "gramps")), fromGedcom) << a.toStdString() << b.toStdString();
        const auto shape = expectedShape(label);
        if (label == QLatin1String("unrelated")) {
            EXPECT_FALSE(fromGedcom) << a.toStdString() << " " << b.toStdString();
            continue;
        }
        ASSERT_TRUE(shape) << label.toStdString();
        ASSERT_TRUE(fromGedcom) << a.toStdString() << " " << b.toStdString();
        const int low = std::min(fromGedcom->generationsA, fromGedcom->generationsB);
        const int high = std::max(fromGedcom->generationsA, fromGedcom->generationsB);
        EXPECT_EQ(std::make_pair(std::make_pair(low, high), fromGedcom->isHalf), *shape)
            << a.toStdString() << " " << b.toStdString() << " " << label.toStdString();
        ++related;
    }
    EXPECT_GT(related, 20);
}

TEST_F(SampleTreeTest, TheTreeCheckFindsTrueRelativesConsistentAndFlagsASwappedSample)
{
    const GedcomTree tree = GedcomTree::load(folder->path() / "family-tree.ged");
    const auto files = FileScanner::scan(folder->path());
    ASSERT_TRUE(files);
    QStringList people = names();
    std::vector<TreeCheck::LinkedPerson> linked = linkedFamily(people);
    for (auto& person : linked)
        person.gedcomID = id(person.gedcomID, "gedcom");

    // Twelve people, each of whose files is read once for all their pairs: the family without the two
    // who married in and the stranger.
    std::erase_if(linked, [](const TreeCheck::LinkedPerson& person) {
        return person.owner == QLatin1String("Marc") || person.owner == QLatin1String("Ingrid")
            || person.owner == QLatin1String("Viktor");
    });
    ASSERT_EQ(linked.size(), 12u);
    std::vector<TreeCheck::Row> rows = TreeCheck::pairs(tree, linked);
    std::map<QString, int> reads;
    const TreeCheck::Loader counting = [&](const DNAFileSummary& file, bool names) {
        ++reads[file.owner];
        return TreeCheck::fileLoader()(file, names);
    };
    TreeCheck::measure(rows, *files, counting, {}, {});
    EXPECT_EQ(reads.size(), 12u);
    for (const auto& [owner, count] : reads)
        EXPECT_EQ(count, 1) << owner.toStdString();
    ASSERT_GT(rows.size(), 20u);
    for (const TreeCheck::Row& row : rows) {
        ASSERT_TRUE(row.measured) << row.identity().toStdString();
        EXPECT_EQ(TreeCheck::rate(*row.measured, row.expected), TreeCheck::Verdict::fits)
            << row.identity().toStdString() << ": " << *row.measured << " cM, expected " << row.expected.low << "-"
            << row.expected.high;
    }

    // Jonas's and Viktor's samples exchanged: every close relative of Jonas now shares far too little.
    std::vector<TreeCheck::LinkedPerson> swapped =
        linkedFamily(people, QStringLiteral("Jonas"), QStringLiteral("Viktor"));
    for (auto& person : swapped)
        person.gedcomID = id(person.gedcomID, "gedcom");
    std::vector<TreeCheck::Row> swappedRows = TreeCheck::pairs(tree, swapped);
    TreeCheck::measure(swappedRows, *files, TreeCheck::fileLoader(), {}, {});
    int flagged = 0;
    for (const TreeCheck::Row& row : swappedRows) {
        if (row.a != QLatin1String("Viktor") && row.b != QLatin1String("Viktor"))
            continue;
        ASSERT_TRUE(row.measured) << row.identity().toStdString();
        EXPECT_EQ(TreeCheck::rate(*row.measured, row.expected), TreeCheck::Verdict::low)
            << row.identity().toStdString();
        ++flagged;
    }
    EXPECT_GE(flagged, 5);
}

namespace {

QJsonObject probe(const QStringList& arguments)
{
    const test::ToolResult result =
        test::runTool(QString::fromStdString((test::toolsDir() / "sorvid-probe").string()), arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QJsonDocument::fromJson(result.out).object();
}

QString text(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

TEST_F(SampleTreeTest, TheProbeReadsTheTreesAndWritesUploadCopiesThatReadBackAlike)
{
    for (const char* name : {"family-tree.ged", "family-tree-gramps.xml", "family-tree.gramps"}) {
        const QJsonObject tree = probe({QStringLiteral("tree"), text(folder->path() / name)});
        EXPECT_EQ(tree[u"individuals"].toInt(), names().size()) << name;
        EXPECT_EQ(tree[u"families"].toInt(), 5) << name; // the five couples with children
    }

    // Lea's kit is in the 23andMe layout; each copy holds the same genotypes, and the outside reader of
    // that layout takes the 23andMe copy.
    fs::path source;
    for (const auto& entry : fs::directory_iterator(folder->path() / "Lea"))
        if (entry.path().extension() == ".txt")
            source = entry.path();
    ASSERT_FALSE(source.empty());
    const AutosomalComparer::Genotypes original = AutosomalComparer::load(source, false, {});
    test::TempDir out;
    for (UploadFormat format : allUploadFormats) {
        const fs::path target = out / ("lea-" + rawValue(format).toStdString() + ".txt");
        const QJsonObject written = probe({QStringLiteral("upload"), text(source), rawValue(format), text(target)});
        EXPECT_GT(written[u"markers"].toInt(), 1000);
        const AutosomalComparer::Genotypes back = AutosomalComparer::load(target, false, {});
        EXPECT_EQ(back.byPosition, original.byPosition) << rawValue(format).toStdString();
    }
    if (test::haveTool(QStringLiteral("plink1.9"))) {
        const test::ToolResult plink = test::runTool(
            QStringLiteral("plink1.9"), {QStringLiteral("--23file"), text(out / "lea-twentyThreeAndMe.txt"),
                                         QStringLiteral("--out"), text(out / "lea"), QStringLiteral("--make-bed")});
        EXPECT_EQ(plink.exitCode, 0) << plink.out.toStdString();
        const QByteArray bim = test::readFile(out / "lea.bim");
        // plink keeps every autosomal and X marker with a call; no-calls stay as missing genotypes.
        EXPECT_GE(bim.count('\n'), qsizetype(original.count + original.xCount));
    }
}
