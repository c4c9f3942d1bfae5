#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <set>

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

TEST(ProbeScan, ListsEveryPersonOfTheSampleFamilyWithTheirVendor)
{
    test::TempDir dir;
    const QString family = QString::fromStdString((dir / "family").string());
    const test::ToolResult written = test::writeSampleFamily(dir / "family", 1, "small");
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    const QJsonObject truth = QJsonDocument::fromJson(test::readFile(dir / "family/truth.json")).object();

    const test::ToolResult result = test::runTool(QString::fromStdString((test::toolsDir() / "sorvid-probe").string()),
                                                  {QStringLiteral("scan"), family});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    std::map<QString, QJsonObject> byOwnerAndName;
    std::set<QString> owners;
    for (const QJsonValue& value : QJsonDocument::fromJson(result.out).array()) {
        const QJsonObject entry = value.toObject();
        owners.insert(entry[u"owner"].toString());
        byOwnerAndName[entry[u"owner"].toString() + QLatin1Char('/') + entry[u"name"].toString()] = entry;
    }

    std::set<QString> people;
    for (const QJsonValue& person : truth[u"people"].toArray()) {
        const QString name = person[u"name"].toString();
        people.insert(name);
        for (const QJsonValue& file : person[u"files"].toArray()) {
            const QString provider = file[u"provider"].toString();
            if (provider.isEmpty())
                continue;
            // A kit inside an archive is listed as "archive › member".
            QString listedName = file[u"path"].toString().section(QLatin1Char('/'), -1);
            if (file[u"member"].isString())
                listedName += QStringLiteral(" \u203A ") + file[u"member"].toString();
            const auto found = byOwnerAndName.find(name + QLatin1Char('/') + listedName);
            ASSERT_NE(found, byOwnerAndName.end()) << name.toStdString() << ": " << listedName.toStdString();
            EXPECT_TRUE(found->second[u"provider"].toString().contains(provider))
                << listedName.toStdString() << " gives " << found->second[u"provider"].toString().toStdString()
                << ", the sample wrote " << provider.toStdString();
            EXPECT_EQ(found->second[u"kind"].toString(), QStringLiteral("autosomal")) << listedName.toStdString();
        }
    }
    EXPECT_EQ(people.size(), 15u);
    EXPECT_EQ(owners, people);
}
