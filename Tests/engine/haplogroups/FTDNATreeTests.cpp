#include "FTDNAFixtures.h"
#include "MtFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/FTDNATree.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using test::ftdnaDocument;
using test::ftdnaNode;
using Kind = FTDNATree::Kind;

namespace {

QByteArray compact(const QByteArray& json, Kind kind = Kind::y)
{
    return FTDNATree::compactTSV(std::string_view(json.constData(), std::size_t(json.size())), kind);
}

/// The first lines of a compact text (the test's own branches come before the filler).
QStringList firstLines(const QByteArray& text, qsizetype count)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n')).mid(0, count);
}

FTDNATree parsed(const QString& text, Kind kind = Kind::y)
{
    const QByteArray bytes = text.toUtf8();
    return FTDNATree::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())), kind);
}

QString failureOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const FileStreamingError& error) {
        return error.detail();
    }
    return QStringLiteral("(no failure)");
}

const QString incomplete = QStringLiteral("The FTDNA tree is empty or incomplete.");

} // namespace

TEST(FTDNATreeCompact, TakesATreeFromOneHundredAndOneReachableBranches)
{
    EXPECT_EQ(failureOf([] { compact(ftdnaDocument({}, 100)); }), incomplete);
    // A node that no root reaches is not written and does not count.
    const QString loop = ftdnaNode(7, 7, QStringLiteral("LOOP"));
    EXPECT_EQ(failureOf([&] { compact(ftdnaDocument({loop}, 100)); }), incomplete);
    const QByteArray text = compact(ftdnaDocument({loop}, 101));
    EXPECT_EQ(text.count('\n'), 100);
    EXPECT_FALSE(text.endsWith('\n'));
    EXPECT_FALSE(text.contains("LOOP"));
}

TEST(FTDNATreeCompact, WritesEachSubtreeWholeInIdOrderFromTheSmallestRoot)
{
    const QByteArray json = ftdnaDocument({
        ftdnaNode(5, 0, QStringLiteral("ROOT5")), ftdnaNode(12, 3, QStringLiteral("C12")),
        ftdnaNode(3, 0, QStringLiteral("ROOT3")), ftdnaNode(10, 3, QStringLiteral("C10")),
        ftdnaNode(11, 10, QStringLiteral("C10-11")),
        ftdnaNode(20, 77, QStringLiteral("ORPHAN")), // its parent does not exist: a root
        ftdnaNode(6, 5, QStringLiteral("OLD6")),
        ftdnaNode(6, 3, QStringLiteral("NEW6")), // the same id again: the later node counts
    });
    EXPECT_EQ(firstLines(compact(json), 8), (QStringList{
                                                QStringLiteral("ROOT3\t-1\t0\t\t\t"),
                                                QStringLiteral("NEW6\t0\t0\t\t\t"),
                                                QStringLiteral("C10\t0\t0\t\t\t"),
                                                QStringLiteral("C10-11\t2\t0\t\t\t"),
                                                QStringLiteral("C12\t0\t0\t\t\t"),
                                                QStringLiteral("ROOT5\t-1\t0\t\t\t"),
                                                QStringLiteral("ORPHAN\t-1\t0\t\t\t"),
                                                QStringLiteral("F0\t-1\t1\tFV0\t\t"),
                                            }));
}

TEST(FTDNATreeCompact, ANodeReachedTwiceIsWrittenOnceWhereItIsFirstReached)
{
    // Parent 0 makes a root, and node 0 also has every such node among its children.
    const QByteArray json = ftdnaDocument(
        {ftdnaNode(4, 0, QStringLiteral("FOUR")), QStringLiteral("{\"haplogroupId\":0,\"name\":\"ZERO\"}")});
    EXPECT_EQ(firstLines(compact(json), 3),
              (QStringList{QStringLiteral("ZERO\t-1\t0\t\t\t"), QStringLiteral("FOUR\t0\t0\t\t\t"),
                           QStringLiteral("F0\t0\t1\tFV0\t\t")}));
}

TEST(FTDNATreeCompact, CleansNamesSoThatNoFieldOrLineShifts)
{
    struct Case {
        const char* name; // as JSON text
        const char* written;
    };
    const Case cases[] = {
        {"R-M269", "R-M269"},
        {"a\\tb:c|d", "a b c/d"},
        {"two\\nlines\\r\\n", "two lines  "},
        {"sep\\u2028par\\u2029nel\\u0085end", "sep par nel end"},
        {"Ü\\u00e9", "Üé"},
    };
    for (const Case& c : cases) {
        const QString node = ftdnaNode(
            1, 0, QString::fromUtf8(c.name),
            QStringLiteral("\"surnames\":[{\"surname\":\"%1\",\"kitsCounts\":2}]").arg(QString::fromUtf8(c.name)));
        const QStringList line = firstLines(compact(ftdnaDocument({node})), 1);
        const QString written = QString::fromUtf8(c.written);
        EXPECT_EQ(line.front(), written + QStringLiteral("\t-1\t0\t\t\t") + written + QStringLiteral(":2")) << c.name;
    }
}

TEST(FTDNATreeCompact, KeepsTheEightCountriesAndSurnamesWithTheMostKits)
{
    QStringList countries{QStringLiteral("{\"name\":\"Unknown Origin\",\"kitsCounts\":90}")};
    const int kits[] = {5, 9, 5, 1, 7, 5, 2, 5, 8, 3};
    for (int k = 0; k < 10; ++k)
        countries.append(QStringLiteral("{\"name\":\"C%1\",\"kitsCounts\":%2,\"code\":\"x\"}").arg(k).arg(kits[k]));
    countries.append(QStringLiteral("{\"name\":\"NONE\",\"kitsCounts\":0}"));
    countries.append(QStringLiteral("{\"name\":\"ABSENT\"}"));
    countries.append(QStringLiteral("{\"kitsCounts\":40}"));
    const QString surnames = QStringLiteral(
        "[{\"surname\":\"Unknown Origin\",\"kitsCounts\":4},{\"surname\":\"Bar|ry:Jr\",\"kitsCounts\":4},"
        "{\"surname\":\"Null\",\"kitsCounts\":null}]");
    const QString node = ftdnaNode(1, 0, QStringLiteral("B"),
                                   QStringLiteral("\"kitsCount\":77,\"countryCounts\":[%1],\"surnames\":%2")
                                       .arg(countries.join(QLatin1Char(',')), surnames));
    EXPECT_EQ(firstLines(compact(ftdnaDocument({node})), 1).front(),
              QStringLiteral("B\t-1\t77\t\tC1:9|C8:8|C4:7|C0:5|C2:5|C5:5|C7:5|C9:3\tUnknown Origin:4|Bar/ry Jr:4"));
}

TEST(FTDNATreeCompact, ReducesVariantsByTheRuleOfTheKind)
{
    const QString variants = QStringLiteral(
        "\"variants\":[{\"variant\":\" m 269 \",\"position\":22739367,\"derived\":\"t\"},{\"variant\":\"   \"},"
        "{\"variant\":\"l\\t21\\n\"},{\"position\":16519,\"derived\":\"c\"},{\"position\":73,\"derived\":\"CTT\"},"
        "{\"derived\":\"A\"},{\"position\":0,\"derived\":\"G\"},{\"position\":150,\"derived\":\"\\n\"},"
        "{\"variant\":\"DF13\",\"position\":263,\"derived\":\"g\"}]");
    const QByteArray json = ftdnaDocument({ftdnaNode(1, 0, QStringLiteral("V"), variants)});
    EXPECT_EQ(firstLines(compact(json, Kind::y), 1).front(), QStringLiteral("V\t-1\t0\tM269 L21 DF13\t\t"));
    EXPECT_EQ(firstLines(compact(json, Kind::mt), 1).front(), QStringLiteral("V\t-1\t0\t22739367T 16519C 263G\t\t"));
}

TEST(FTDNATreeCompact, RefusesADocumentOfTheWrongShape)
{
    const auto withNode = [](const QString& node) { return ftdnaDocument({node}); };
    struct Case {
        const char* what;
        QByteArray json;
    };
    const Case cases[] = {
        {"no JSON", "{\"allNodes\":"},
        {"text after the document", ftdnaDocument({}) + "x"},
        {"a list", "[1,2]"},
        {"no allNodes", "{\"nodes\":{}}"},
        {"allNodes a list", "{\"allNodes\":[]}"},
        {"node a number", withNode(QStringLiteral("4"))},
        {"no id", withNode(QStringLiteral("{\"name\":\"X\"}"))},
        {"id a text", withNode(QStringLiteral("{\"haplogroupId\":\"4\",\"name\":\"X\"}"))},
        {"id a fraction", withNode(QStringLiteral("{\"haplogroupId\":4.5,\"name\":\"X\"}"))},
        {"name null", withNode(QStringLiteral("{\"haplogroupId\":4,\"name\":null}"))},
        {"name a number", withNode(QStringLiteral("{\"haplogroupId\":4,\"name\":4}"))},
        {"kits a text", withNode(ftdnaNode(4, 0, QStringLiteral("X"), QStringLiteral("\"kitsCount\":\"3\"")))},
        {"parent a text", withNode(ftdnaNode(4, 0, QStringLiteral("X"), QStringLiteral("\"parentId\":\"1\"")))},
        {"variants an object", withNode(ftdnaNode(4, 0, QStringLiteral("X"), QStringLiteral("\"variants\":{}")))},
        {"variant a number",
         withNode(ftdnaNode(4, 0, QStringLiteral("X"), QStringLiteral("\"variants\":[{\"variant\":1}]")))},
        {"variant entry a text",
         withNode(ftdnaNode(4, 0, QStringLiteral("X"), QStringLiteral("\"variants\":[\"M1\"]")))},
        {"country count a fraction",
         withNode(ftdnaNode(4, 0, QStringLiteral("X"),
                            QStringLiteral("\"countryCounts\":[{\"name\":\"A\",\"kitsCounts\":1.5}]")))},
        {"surname a list",
         withNode(ftdnaNode(4, 0, QStringLiteral("X"), QStringLiteral("\"surnames\":[{\"surname\":[]}]")))},
    };
    for (const Case& c : cases)
        EXPECT_THROW(compact(c.json), FileStreamingError) << c.what;

    // Keys that are not read may hold anything, and null stands for an absent optional value.
    const QString tolerant =
        ftdnaNode(4, 0, QStringLiteral("X"),
                  QStringLiteral("\"kitsCount\":null,\"variants\":null,\"countryCounts\":null,\"surnames\":[],"
                                 "\"extra\":{\"deep\":[[{\"a\":\"]}\"}]]},\"isRoot\":true,\"\\u0070arentId\":null"));
    EXPECT_EQ(firstLines(compact(ftdnaDocument({tolerant})), 1).front(), QStringLiteral("X\t-1\t0\t\t\t"));
}

TEST(FTDNATreeCompact, StopsAsSoonAsItsTextPassesTheBound)
{
    // Branches with parents, kits, variants and counts, so that every field counts.
    const QByteArray json = ftdnaDocument(
        {ftdnaNode(4, 0, QStringLiteral("R"), QStringLiteral("\"kitsCount\":12")),
         ftdnaNode(5, 4, QStringLiteral("R-M269"),
                   QStringLiteral("\"variants\":[{\"variant\":\"M269\"}],\"countryCounts\":[{\"name\":\"Wales\","
                                  "\"kitsCounts\":3}],\"surnames\":[{\"surname\":\"Jones\",\"kitsCounts\":2}]"))},
        150);
    const QByteArray text = compact(json);
    const auto bounded = [&](const QByteArray& document, std::int64_t largest) {
        return FTDNATree::compactTSV(std::string_view(document.constData(), std::size_t(document.size())), Kind::y,
                                     largest);
    };
    // A text that fits exactly is written; one byte less, and it is refused.
    EXPECT_EQ(bounded(json, text.size()), text);
    EXPECT_TRUE(failureOf([&] { bounded(json, text.size() - 1); }).contains(QStringLiteral("read back")));
    // The refusal comes while the nodes are read, before the damaged end of the document is reached.
    const QByteArray damaged = json.left(json.lastIndexOf("},\"roots\"")) + ",\"x\":{\"haplogroupId\":";
    EXPECT_TRUE(failureOf([&] { compact(damaged); }).contains(QStringLiteral("Byte")));
    EXPECT_TRUE(failureOf([&] { bounded(damaged, text.size() / 2); }).contains(QStringLiteral("read back")));
}

TEST(FTDNATreeParse, ReadsBranchesAndBuildsTheClassificationTree)
{
    const QString head = QStringLiteral("R\t-1\t12\tM207 M173\tGermany:12|x|England:x|Wales:3:4|:5\tSmith:2\n"
                                        "R1b\t0\t\tM343\t\t\n"
                                        "R-M269\t1\tmany\tM269\t\t\n");
    const FTDNATree tree = parsed(head + test::ftdnaFillerLines(100, 3), Kind::y);
    ASSERT_EQ(tree.branches.size(), 103u);
    EXPECT_EQ(tree.kind, Kind::y);
    EXPECT_EQ(tree.branches[0],
              (FTDNATree::Branch{
                  QStringLiteral("R"), -1, 12, {{QStringLiteral("Germany"), 12}}, {{QStringLiteral("Smith"), 2}}}));
    EXPECT_EQ(tree.branches[1].kits, 0);
    EXPECT_EQ(tree.branches[2].kits, 0);
    EXPECT_EQ(tree.branches[2].parent, 1);
    EXPECT_EQ(tree.tree.sourceName(), QStringLiteral("FTDNA"));
    EXPECT_EQ(tree.tree.count(), 103);
    EXPECT_EQ(tree.tree.depth(2), 2);
    EXPECT_EQ(tree.tree.depth(3), 0);
    EXPECT_TRUE(tree.tree.holds(0, "M173"));

    const auto placed = YHaplogroupClassifier::classify({QStringLiteral("M269"), QStringLiteral("M207")}, tree.tree);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->haplogroup, QStringLiteral("R-M269"));
    EXPECT_EQ(placed->node, 2);

    EXPECT_EQ(parsed(head + test::ftdnaFillerLines(100, 3), Kind::mt).tree.sourceName(),
              QStringLiteral("FTDNA Mitotree"));
}

TEST(FTDNATreeParse, LeavesOutLinesThatCannotBePlacedWithoutMovingTheOthers)
{
    struct Case {
        const char* what;
        const char* line; // line 1, under the root on line 0
    };
    const Case cases[] = {
        {"empty parent", "BAD\t\t1\t\t\t"},      {"parent no number", "BAD\tx\t1\t\t\t"},
        {"parent itself", "BAD\t1\t1\t\t\t"},    {"parent after it", "BAD\t7\t1\t\t\t"},
        {"parent below -1", "BAD\t-2\t1\t\t\t"}, {"five fields", "BAD\t0\t1\t\t"},
    };
    for (const Case& c : cases) {
        // Line 2 names line 1 as its parent and goes with it; line 3 names the root and keeps its place.
        const QString text = QStringLiteral("ROOT\t-1\t0\t\t\t\n%1\n\nCHILD\t1\t0\t\t\t\nKEPT\t0\t0\tK1\t\t\n")
                                 .arg(QString::fromUtf8(c.line))
                           + test::ftdnaFillerLines(100, 4);
        const FTDNATree tree = parsed(text);
        ASSERT_EQ(tree.branches.size(), 102u) << c.what;
        EXPECT_EQ(tree.branches[1].name, QStringLiteral("KEPT")) << c.what;
        EXPECT_EQ(tree.branches[1].parent, 0) << c.what;
        EXPECT_EQ(tree.branches[2].name, QStringLiteral("F0")) << c.what;
        EXPECT_EQ(tree.branches[3].parent, 2) << c.what; // the filler's lines still find their parents
        EXPECT_TRUE(tree.tree.holds(1, "K1")) << c.what;
    }
    EXPECT_EQ(failureOf([] { parsed(test::ftdnaFillerLines(100, 0)); }), incomplete);
    EXPECT_EQ(failureOf([] { parsed(QStringLiteral("X\t\t0\t\t\t\n") + test::ftdnaFillerLines(100, 1)); }), incomplete);
    EXPECT_EQ(parsed(test::ftdnaFillerLines(101, 0)).branches.size(), 101u);
}

TEST(FTDNATreeCompact, ItsTextReadsBackAsTheSameTree)
{
    const QByteArray json = ftdnaDocument({
        ftdnaNode(2, 0, QStringLiteral("H"),
                  QStringLiteral("\"kitsCount\":3,\"variants\":[{\"position\":2706,\"derived\":\"a\"}]")),
        ftdnaNode(9, 2, QStringLiteral("H1"),
                  QStringLiteral("\"variants\":[{\"position\":3010,\"derived\":\"A\"}],"
                                 "\"countryCounts\":[{\"name\":\"Ireland\",\"kitsCounts\":4}]")),
    });
    const QByteArray text = compact(json, Kind::mt);
    const FTDNATree tree = FTDNATree::parse(std::string_view(text.constData(), std::size_t(text.size())), Kind::mt);
    ASSERT_EQ(tree.branches.size(), 103u);
    EXPECT_EQ(tree.branches[1], (FTDNATree::Branch{QStringLiteral("H1"), 0, 0, {{QStringLiteral("Ireland"), 4}}, {}}));
    const auto placed = YHaplogroupClassifier::classify({QStringLiteral("2706A"), QStringLiteral("3010A")}, tree.tree);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->haplogroup, QStringLiteral("H1"));
}

TEST(FTDNATreeMt, StatesNameTheBaseAtEveryCoveredPosition)
{
    SORVID_REQUIRE_MT_DATA();
    const std::string& rcrs = PhyloTreeMT::shared().rcrs;
    MtSampleProfile profile;
    profile.covered.positions = {100, 249, 16519};
    profile.mutations = {"16519C", "249d", "315.1C", "20000", "73G"};
    const auto base = [&](int position) { return QString(QLatin1Char(rcrs[std::size_t(position) - 1])); };
    EXPECT_EQ(FTDNATree::mtStates(profile),
              (QSet<QString>{QStringLiteral("100") + base(100), QStringLiteral("249") + base(249),
                             QStringLiteral("16519C"), QStringLiteral("73G")}));
    EXPECT_TRUE(FTDNATree::mtStates({}).isEmpty());
}
