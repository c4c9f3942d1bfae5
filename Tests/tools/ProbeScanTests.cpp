#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace sorvid;

TEST(ProbeScan, ListsTheFolderAsJSON)
{
    test::TempDir dir;
    test::writeFile(dir / "data/Anna/regions.bed", "chr1\t0\t10\n");
    test::writeFile(dir / "data/Anna/notes.pdf", "%PDF");
    const QString probe = QString::fromStdString((test::toolsDir() / "sorvid-probe").string());

    const test::ToolResult result =
        test::runTool(probe, {QStringLiteral("scan"), QString::fromStdString((dir / "data").string())});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(result.out).array();
    ASSERT_EQ(list.size(), 1);
    const QJsonObject entry = list[0].toObject();
    EXPECT_EQ(entry[QStringLiteral("name")].toString(), QStringLiteral("regions.bed"));
    EXPECT_EQ(entry[QStringLiteral("owner")].toString(), QStringLiteral("Anna"));
    EXPECT_EQ(entry[QStringLiteral("kind")].toString(), QStringLiteral("regions"));
    // Every field is present: a text, or null when the file does not tell.
    for (const char* key : {"provider", "product", "kitNumber", "referenceBuild"}) {
        const QJsonValue value = entry.value(QLatin1String(key));
        EXPECT_TRUE(value.isNull() || value.isString()) << key;
        EXPECT_FALSE(value.isUndefined()) << key;
    }

    const test::ToolResult missing =
        test::runTool(probe, {QStringLiteral("scan"), QString::fromStdString((dir / "missing").string())});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
}
