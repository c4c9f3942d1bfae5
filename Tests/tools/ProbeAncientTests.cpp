#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/AncientFixtures.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace sorvid;

// The probe installs a table through the store and matches through the matcher, as the cards do.
TEST(ProbeAncient, ImportsAnAnnotationTableAndListsTheMatchesOfAHaplogroup)
{
    AncientDNAStore::shared().remove(); // the probe runs in the home of this program
    test::TempDir dir;
    const QString probe = QString::fromStdString((test::toolsDir() / "sorvid-probe").string());
    const auto run = [&](const QStringList& arguments) { return test::runTool(probe, arguments); };

    EXPECT_EQ(run({QStringLiteral("ancient"), QStringLiteral("y"), QStringLiteral("R-L21")}).exitCode, 1);

    std::vector<test::AnnotationRow> rows = test::numberedRows(101);
    rows[5].yTerminal = QStringLiteral("R1b1a1b1a1a2c1-L21");
    test::writeFile(dir / "table.anno", test::annotationTable(rows).toStdString());
    const test::ToolResult imported =
        run({QStringLiteral("ancient-import"), QString::fromStdString((dir / "table.anno").string())});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(imported.out).object()[QStringLiteral("samples")].toInt(), 101);

    const test::ToolResult matched = run({QStringLiteral("ancient"), QStringLiteral("y"), QStringLiteral("R-L21")});
    ASSERT_EQ(matched.exitCode, 0) << matched.err.toStdString();
    const QJsonArray matches = QJsonDocument::fromJson(matched.out).object()[QStringLiteral("matches")].toArray();
    ASSERT_EQ(matches.size(), 101);
    const QJsonObject first = matches[0].toObject();
    EXPECT_EQ(first[QStringLiteral("id")].toString(), QStringLiteral("I6.AG"));
    EXPECT_EQ(first[QStringLiteral("sharedBranch")].toString(), QStringLiteral("R-L21"));
    EXPECT_TRUE(first[QStringLiteral("ownBranch")].toBool());
    EXPECT_EQ(matches[1].toObject()[QStringLiteral("sharedBranch")].toString(), QStringLiteral("R-L23"));
}
