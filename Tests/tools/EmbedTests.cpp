// The build's converter of published data, run as the build runs it, on small inputs.

#include "engine/foundation/ZlibInflate.h"
#include "support/TestSupport.h"
#include "support/TestZip.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

class EmbedTest : public ::testing::Test {
protected:
    /// Writes an input file and returns its path and SHA-256, as the build passes them.
    QStringList input(const char* option, const std::string& name, const QByteArray& bytes)
    {
        test::writeBytes(dir / name, bytes);
        return {QString::fromLatin1(option), path(name),
                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())};
    }
    QString path(const std::string& name) const { return QString::fromStdString((dir / name).string()); }
    test::ToolResult embed(const QStringList& arguments) const
    {
        return test::runTool(QString::fromStdString((test::toolsDir() / "sorvid-embed").string()), arguments);
    }
    /// The texts of a generated source, decoded as the engine decodes them, in order of definition.
    std::vector<std::string> embeddedTexts(const std::string& name) const
    {
        std::vector<std::string> texts;
        const QString source = QString::fromUtf8(test::readFile(dir / name));
        for (const QString& block : source.split(QStringLiteral("[] = {"), Qt::SkipEmptyParts).mid(1)) {
            QString base64;
            for (const auto& match :
                 QRegularExpression(QStringLiteral("\"([^\"]*)\",")).globalMatch(block.section(u'}', 0, 0)))
                base64 += match.captured(1);
            texts.push_back(ZlibInflate::text(base64).toStdString());
        }
        return texts;
    }

    test::TempDir dir;
    const QByteArray reference = ">rCRS\n" + QByteArray(16568, 'a') + "N\n";
    const QByteArray weights = "152C\t1.0\t197.0\t1.0\n263G!\t5.8\t1.0\t5.8\n";
};

QByteArray treeXml(const QByteArray& childName)
{
    return "<?xml version=\"1.0\"?><phylotree><haplogroup name=\"Root\"><details></details>"
           "<haplogroup name=\""
         + childName
         + "\"><details><poly> 263G </poly><poly>152C!</poly></details>"
           "<haplogroup name=\"Leaf\"><details><poly>42.1G</poly></details></haplogroup></haplogroup>"
           "<haplogroup name=\"Side\"><details><poly>16519C</poly></details></haplogroup>"
           "</haplogroup></phylotree>";
}

} // namespace

TEST_F(EmbedTest, ConvertsTheMtDataIntoTheEmbeddedTexts)
{
    QStringList arguments{QStringLiteral("mt")};
    arguments << input("--rcrs", "rcrs.fasta", reference) << input("--tree", "tree.xml", treeXml("Child"))
              << input("--weights", "weights.txt", weights) << QStringLiteral("--out") << path("out.cpp");
    const test::ToolResult run = embed(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<std::string> texts = embeddedTexts("out.cpp");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], std::string(16568, 'A') + "N");
    EXPECT_EQ(texts[1], "Root\t-1\t\nChild\t0\t263G 152C!\nLeaf\t1\t42.1G\nSide\t0\t16519C");
    EXPECT_EQ(texts[2], "152C\t1.0\n263G!\t5.8");

    // Without inputs the source still compiles into an engine without data.
    ASSERT_EQ(embed({QStringLiteral("mt"), QStringLiteral("--out"), path("empty.cpp")}).exitCode, 0);
    EXPECT_EQ(embeddedTexts("empty.cpp"), (std::vector<std::string>{"", "", ""}));
}

TEST_F(EmbedTest, RefusesInputsThatWouldGiveAnotherText)
{
    const auto refused = [&](const QByteArray& rcrs, const QByteArray& tree, bool wrongHash = false) {
        QStringList arguments{QStringLiteral("mt")};
        QStringList rcrsInput = input("--rcrs", "rcrs.fasta", rcrs);
        if (wrongHash)
            rcrsInput[2] = QString(64, u'0');
        arguments << rcrsInput << input("--tree", "tree.xml", tree) << input("--weights", "weights.txt", weights)
                  << QStringLiteral("--out") << path("refused.cpp");
        fs::remove(dir / "refused.cpp");
        const test::ToolResult run = embed(arguments);
        return run.exitCode != 0 && !fs::exists(dir / "refused.cpp") && !run.err.isEmpty();
    };
    ASSERT_FALSE(refused(reference, treeXml("Child")));
    EXPECT_TRUE(refused(reference, treeXml("Child"), true)); // not the pinned file
    EXPECT_TRUE(refused(">r\nACGT\n", treeXml("Child"))); // not 16,569 bases
    EXPECT_TRUE(refused(reference, treeXml("Two&#9;fields"))); // a tab would split the line
    EXPECT_TRUE(refused(reference, treeXml("Two&#10;lines"))); // a line break would shift the tree
    EXPECT_TRUE(refused(reference, treeXml("Child").replace("</phylotree>", ""))); // not well-formed
}

TEST_F(EmbedTest, SelectsTheSnpNamesOfTheBackbone)
{
    QByteArray many;
    for (int i = 0; i < 50; ++i)
        many += (i ? ", " : "") + QByteArray("Q") + QByteArray::number(i);
    const QByteArray json = "{\"id\": \"\", \"snps\": \"\", \"children\": ["
                            "{\"id\": \"A\", \"snps\": \"M1/m1, , P2/ S3\", \"children\": ["
                            "{\"id\": \"B-Q49\", \"snps\": \""
                          + many
                          + "\"}]},"
                            "{\"id\": \"A\", \"snps\": \"LATER\"}]}";
    test::writeBytes(dir / "tree.zip", test::makeZip({{"tree_1.json", json}}));
    const QByteArray zipBytes = test::readFile(dir / "tree.zip");
    const auto run = [&](const QByteArray& list) {
        test::writeBytes(dir / "backbone.tsv", list);
        QStringList arguments{QStringLiteral("y-backbone"), QStringLiteral("--backbone"), path("backbone.tsv")};
        arguments << input("--yfull", "tree.zip", zipBytes) << QStringLiteral("--out") << path("backbone.txt");
        return embed(arguments);
    };
    const test::ToolResult good = run("# name\tparent\tnamed SNP\nA\t\t\nB-Q49\tA\tq49\n");
    ASSERT_EQ(good.exitCode, 0) << good.err.toStdString();
    const QList<QByteArray> lines = test::readFile(dir / "backbone.txt").split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "A\t-1\tM1 P2 S3");
    const QList<QByteArray> names = lines[1].split('\t').value(2).split(' ');
    EXPECT_TRUE(lines[1].startsWith("B-Q49\t0\t"));
    ASSERT_EQ(names.size(), 42);
    EXPECT_EQ(names[0], "Q49");
    EXPECT_EQ(names[1], "Q0");
    EXPECT_EQ(names[41], "Q40");

    fs::remove(dir / "backbone.txt");
    EXPECT_NE(run("B-Q49\tA\tQ49\nA\t\t\n").exitCode, 0); // parent after its child
    EXPECT_NE(run("A\t\t\nB-Q49\tA\tQ50\n").exitCode, 0); // named SNP not in the node
    EXPECT_NE(run("A\t\t\nC\tA\t\n").exitCode, 0); // branch not in the tree
    EXPECT_FALSE(fs::exists(dir / "backbone.txt"));
}
