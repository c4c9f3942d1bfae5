#include "YTreeFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/YTree.h"

#include <gtest/gtest.h>

#include <set>

using namespace sorvid;
using sorvid::test::backboneFixture;
using sorvid::test::yfullDocument;

namespace {

QStringList pathNames(const YTree& tree, std::ptrdiff_t node)
{
    QStringList names;
    for (std::ptrdiff_t i : tree.path(node))
        names.append(tree.name(i));
    return names;
}

std::set<std::string> snpSet(const YTree& tree, std::ptrdiff_t node)
{
    std::set<std::string> names;
    for (std::string_view name : tree.snps(node))
        names.emplace(name);
    return names;
}

QString detailOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileStreamingError& error) {
        return error.detail();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(YTree, BackboneTextGivesPathsDepthsAndUpperCaseSets)
{
    const YTree& tree = backboneFixture();
    ASSERT_EQ(tree.count(), 95);
    EXPECT_EQ(tree.sourceName(), QStringLiteral("backbone"));
    EXPECT_TRUE(tree.path(-1).empty());
    EXPECT_EQ(pathNames(tree, 0), QStringList{QStringLiteral("A0")});
    const auto m222 = tree.node(QStringLiteral("R-M222"));
    ASSERT_EQ(m222, 94);
    EXPECT_EQ(pathNames(tree, *m222).join(QLatin1Char(',')),
              QStringLiteral("A1b,BT,CT,CF,F,HIJK,K,K2,R,R1,R1b,R-M269,R-L23,R-L51,R-L52,R-P312,R-L21,R-M222"));
    EXPECT_EQ(tree.depth(*m222), 17);
    EXPECT_EQ(snpSet(tree, 93), (std::set<std::string>{"L21", "M529", "S145", "L459"}));
    EXPECT_TRUE(tree.holds(55, "TAT")); // written Tat
    EXPECT_FALSE(tree.holds(55, "Tat"));
}

TEST(YTree, NodeLookupByNameThenBySNPAfterTheDash)
{
    const YTree& tree = backboneFixture();
    struct Case {
        const char* query;
        std::optional<std::ptrdiff_t> expected;
    };
    const Case cases[] = {
        {" \tr-m269 ", 73}, {"R1b", 63},          {"R-U1", 64},        {"X-M269", 73},
        {"", std::nullopt}, {"  ", std::nullopt}, {"Z", std::nullopt}, {"R-NOSUCH", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tree.node(QString::fromLatin1(c.query)), c.expected) << c.query;
}

TEST(YTree, CommonAncestorIsDeepestSharedNodeElseZero)
{
    const YTree& tree = backboneFixture();
    EXPECT_EQ(tree.name(tree.commonAncestor(89, 93)), QStringLiteral("R-L52"));
    EXPECT_EQ(tree.commonAncestor(1, 3), 0); // A1a and BT share no root
    EXPECT_EQ(tree.commonAncestor(-1, 3), 0);
    EXPECT_EQ(tree.commonAncestor(94, 94), 94);
}

TEST(YTree, BackboneTextRefusesParentsThatAreNotEarlierNodes)
{
    // A parent at or after its own line would make root paths loop or leave the tree.
    for (const char* text : {"A\t-1\tM1\nB\t1\tM2\n", "A\t-1\tM1\nB\t7\tM2\n", "A\t-3\tM1\n"})
        EXPECT_THROW(YTree::fromBackboneText(QString::fromLatin1(text), QStringLiteral("t")), FileStreamingError)
            << text;
    // Lines with too few fields make no node; a parent that is no number makes a root.
    const YTree tree =
        YTree::fromBackboneText(QStringLiteral("A\t\tM1\nbroken line\nB\t0\tm2  m3\nC\tx\tM4\n"), QStringLiteral("t"));
    ASSERT_EQ(tree.count(), 3);
    EXPECT_EQ(tree.parent(1), 0);
    EXPECT_EQ(tree.parent(2), -1);
    EXPECT_EQ(snpSet(tree, 1), (std::set<std::string>{"M2", "M3"}));
}

TEST(YTree, YFullNamesSNPsAndAges)
{
    const QByteArray document =
        yfullDocument(QStringLiteral("\"snps\":\"M269, L23/S141, , /PF6399, M1,M2, \\t a\\u00e9 \",\"formed\":4500,"
                                     "\"tmrca\":4500.0,\"tmrcalowage\":4000,\"tmrcahighage\":\"-\""),
                      101);
    const YTree tree = YTree::yfull(document);
    ASSERT_EQ(tree.count(), 101);
    EXPECT_EQ(tree.sourceName(), QStringLiteral("YFull"));
    EXPECT_EQ(tree.name(0), QStringLiteral("Y-Adam"));
    EXPECT_EQ(snpSet(tree, 0), (std::set<std::string>{"M269", "L23", "S141", "PF6399", "M1,M2", "A\xC3\x89"}));
    EXPECT_EQ(tree.formed(0), (YAge{4500, 4500, 4500}));
    EXPECT_EQ(tree.tmrca(0), (YAge{4500, 4000, 4500}));
    EXPECT_EQ(tree.name(1), QStringLiteral("N1"));
    EXPECT_EQ(tree.parent(100), 0);
    EXPECT_EQ(tree.depth(100), 1);

    for (const char* formed : {"0", "\"4500\"", "4500.5", "-3", "1e300"}) {
        const YTree other =
            YTree::yfull(yfullDocument(QStringLiteral("\"id\":\"\",\"formed\":") + QLatin1String(formed), 101));
        EXPECT_EQ(other.formed(0), std::nullopt) << formed;
        EXPECT_EQ(other.name(0), QStringLiteral("Y-Adam"));
    }
}

TEST(YTree, YFullWalksInDocumentPreorderAndReadsOnlyAllObjectChildren)
{
    QString nested =
        QStringLiteral("\"id\":\"R\",\"children\":[{\"id\":\"A\",\"children\":[{\"id\":\"A1\"},{\"id\":\"A2\"}]},"
                       "{\"id\":\"B\",\"children\":[{\"id\":\"B1\"},7]},{\"id\":\"C\",\"children\":[]}");
    for (int i = 0; i < 100; ++i)
        nested += QStringLiteral(",{\"id\":\"F%1\"}").arg(i);
    const YTree tree = YTree::yfull((QStringLiteral("{") + nested + QStringLiteral("]}")).toUtf8());
    QStringList firstNames;
    for (std::ptrdiff_t i = 0; i < 6; ++i)
        firstNames.append(tree.name(i) + QLatin1Char('<') + QString::number(tree.parent(i)));
    EXPECT_EQ(firstNames.join(QLatin1Char(' ')), QStringLiteral("R<-1 A<0 A1<1 A2<1 B<0 C<0"));
    EXPECT_EQ(tree.count(), 106); // B1 is not read: its list holds a number
}

TEST(YTree, YFullRefusesSmallTreesOtherTopLevelsAndBrokenJSON)
{
    EXPECT_EQ(detailOf([] { YTree::yfull(yfullDocument({}, 100)); }),
              QStringLiteral("Der YFull-Baum ist leer oder unvollständig."));
    EXPECT_EQ(detailOf([] { YTree::yfull("{}"); }), QStringLiteral("Der YFull-Baum ist leer oder unvollständig."));
    EXPECT_EQ(detailOf([] { YTree::yfull("[{}]"); }), QStringLiteral("Unerwartetes Format des YFull-Baums."));
    const QByteArray good = yfullDocument({}, 101);
    EXPECT_NO_THROW(YTree::yfull(good));
    // The root, its children array and three values for each of the 100 children: counted before the walk.
    EXPECT_NO_THROW(YTree::yfull(good, 302));
    EXPECT_EQ(detailOf([&] { YTree::yfull(good, 301); }), QStringLiteral("Mehr als 301 Werte in einem JSON-Dokument."));
    for (const QByteArray& broken : {good.left(good.size() - 1), good + "x", QByteArray("{\"id\":\"a\",}"),
                                     QByteArray("{\"id\":01}"), QByteArray("{\"id\":\"a\xff\"}"),
                                     QByteArray("{\"id\":\"a\nb\"}"), QByteArray(""), QByteArray("{\"id\" \"a\"}")})
        EXPECT_THROW(YTree::yfull(broken), FileStreamingError) << broken.toStdString();
}

TEST(YTree, YFullDepthCostsNoCallStack)
{
    constexpr int depth = 100000;
    QByteArray document;
    for (int i = 0; i < depth; ++i)
        document += "{\"id\":\"D" + QByteArray::number(i) + "\",\"children\":[";
    document += "{}";
    for (int i = 0; i < depth; ++i)
        document += "]}";
    const YTree tree = YTree::yfull(document);
    ASSERT_EQ(tree.count(), depth + 1);
    EXPECT_EQ(tree.depth(depth), depth);
    EXPECT_EQ(tree.path(depth).size(), std::size_t(depth + 1));
}

// Without the generated SNP text the branches named by letters carry no SNP; the others carry at least the
// one they are named after, which is enough to place a man on them.
TEST(YTree, EmbeddedBackboneHasTheBranchesOfTheFixture)
{
    const YTree& embedded = YTree::backbone();
    if (embedded.isEmpty())
        GTEST_SKIP() << "this build embeds no backbone text";
    const YTree& fixture = backboneFixture();
    ASSERT_EQ(embedded.count(), fixture.count());
    EXPECT_EQ(embedded.sourceName(), QStringLiteral("backbone"));
    for (std::ptrdiff_t i = 0; i < fixture.count(); ++i) {
        EXPECT_EQ(embedded.name(i), fixture.name(i)) << i;
        EXPECT_EQ(embedded.parent(i), fixture.parent(i)) << i;
        EXPECT_LE(embedded.snpCount(i), 42) << i;
        const qsizetype dash = fixture.name(i).indexOf(QLatin1Char('-'));
        if (dash > 0) {
            EXPECT_TRUE(embedded.holds(i, fixture.name(i).mid(dash + 1).toStdString())) << i;
        }
    }
}

TEST(YTree, BackboneLinesKeepEveryFieldInItsPlace)
{
    const QString text =
        YTree::backboneLine(QStringLiteral("R\tM269\nX"), -1, {QStringLiteral("M269\nL23"), {}})
        + YTree::backboneLine(QStringLiteral("R-L21"), 0, {QStringLiteral("L21"), QStringLiteral("m529")});
    const YTree tree = YTree::fromBackboneText(text, QStringLiteral("t"));
    ASSERT_EQ(tree.count(), 2);
    EXPECT_EQ(tree.name(0), QStringLiteral("R M269 X"));
    EXPECT_EQ(snpSet(tree, 0), (std::set<std::string>{"M269", "L23"}));
    EXPECT_EQ(tree.parent(1), 0);
    EXPECT_EQ(snpSet(tree, 1), (std::set<std::string>{"L21", "M529"}));
}

TEST(YTree, BranchListNamesParentsAndNamedSNPs)
{
    const YTree tree = YTree::fromBranchList(
        QStringLiteral("# name\\tparent\\tSNP\nA0\t\t\nBT\t\t\nCT\tBT\tm168\r\nR-M269\tCT\tM269\n"),
        QStringLiteral("t"));
    ASSERT_EQ(tree.count(), 4);
    EXPECT_EQ(tree.parent(1), -1);
    EXPECT_EQ(tree.parent(2), 1);
    EXPECT_EQ(tree.parent(3), 2);
    EXPECT_EQ(tree.snpCount(1), 0);
    EXPECT_EQ(snpSet(tree, 2), (std::set<std::string>{"M168"}));
    // A parent that is not listed before its child is refused, not made a root.
    EXPECT_THROW(YTree::fromBranchList(QStringLiteral("CT\tBT\tM168\nBT\t\t\n"), QStringLiteral("t")),
                 FileStreamingError);
}
