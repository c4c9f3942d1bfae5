// The invented reference packages, judged by the importers that read the real ones: every package the
// sample writes must install through its store and give back what reference.json says it holds.

#include "engine/interpretation/AncestryRun.h"
#include "engine/interpretation/ClinVarMainTable.h"
#include "engine/interpretation/ClinVarOtherTable.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

test::ToolResult writePackages(const fs::path& out, const char* seed)
{
    return test::runTool(QString::fromStdString((test::toolsDir() / "sorvid-sample").string()),
                         {QStringLiteral("--reference"), QStringLiteral("--seed"), QString::fromLatin1(seed),
                          QStringLiteral("--out"), QString::fromStdString(out.string())});
}

std::map<std::string, QByteArray> folderContent(const fs::path& root)
{
    std::map<std::string, QByteArray> content;
    for (const auto& entry : fs::directory_iterator(root))
        content[entry.path().filename().string()] = test::readFile(entry.path());
    return content;
}

class SampleReferenceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new test::TempDir;
        const test::ToolResult result = writePackages(folder->path() / "packages", "3");
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        truth = new QJsonObject(
            QJsonDocument::fromJson(test::readFile(folder->path() / "packages" / "reference.json")).object());
    }
    static void TearDownTestSuite()
    {
        AlleleFrequencyStore::shared().remove();
        for (const GenomeBuild build : allGenomeBuilds)
            ClinVarStore::shared().remove(build);
        GWASCatalogStore::shared().remove();
        delete truth;
        delete folder;
    }

    static fs::path file(const char* package, const char* key = "file")
    {
        return folder->path() / "packages"
             / (*truth)[u"packages"][QString::fromLatin1(package)][QString::fromLatin1(key)].toString().toStdString();
    }
    static int number(const char* package, const char* key)
    {
        return (*truth)[u"packages"][QString::fromLatin1(package)][QString::fromLatin1(key)].toInt();
    }

    static inline test::TempDir* folder = nullptr;
    static inline QJsonObject* truth = nullptr;
};

TEST_F(SampleReferenceTest, TheSameSeedWritesTheSameBytes)
{
    const test::TempDir again;
    ASSERT_EQ(writePackages(again.path(), "3").exitCode, 0);
    EXPECT_EQ(folderContent(again.path()), folderContent(folder->path() / "packages"));
}

TEST_F(SampleReferenceTest, TheFrequenciesInstallAndTheAdmixedKitIsRecovered)
{
    AlleleFrequencyStore::shared().importFile(file("alleleFrequencies"));
    const auto table = AlleleFrequencyStore::shared().table();
    ASSERT_TRUE(table);

    const fs::path kit = folder->path() / "packages" / (*truth)[u"admixedKit"][u"file"].toString().toStdString();
    const AncestryRun::Finding finding = AncestryRun::estimate(kit, *table);
    ASSERT_TRUE(finding.estimate);
    const QJsonObject mixture = (*truth)[u"admixedKit"][u"mixture"].toObject();
    for (const SuperPopulation population : allSuperPopulations)
        EXPECT_NEAR(finding.estimate->proportion(population), mixture[caseName(population)].toDouble(), 0.02)
            << caseName(population).toStdString();
}

TEST_F(SampleReferenceTest, EachClinVarFileInstallsOnlyAsItsOwnBuild)
{
    EXPECT_NE(test::failureOf([&] { ClinVarStore::shared().importFile(file("clinVar38"), GenomeBuild::grch37); }),
              QStringLiteral("(nothing)"));
    EXPECT_FALSE(ClinVarStore::shared().isInstalled(GenomeBuild::grch37));

    for (const auto& [package, build] :
         {std::pair{"clinVar37", GenomeBuild::grch37}, {"clinVar38", GenomeBuild::grch38}}) {
        ClinVarStore::shared().importFile(file(package), build);
        const auto main = ClinVarStore::shared().entries(build);
        const auto other = ClinVarStore::shared().other(build);
        ASSERT_TRUE(main && other) << package;
        EXPECT_EQ(int(main->size()), number(package, "main")) << package;
        EXPECT_EQ(int(other->count()), number(package, "other")) << package;
    }
}

TEST_F(SampleReferenceTest, TheGWASCatalogInstallsFromItsZipAndFromItsTable)
{
    for (const char* key : {"zip", "table"}) {
        GWASCatalogStore::shared().remove();
        GWASCatalogStore::shared().importFile(file("gwasCatalog", key));
        const QByteArray extract = test::readFile(GWASCatalogStore::fileURL());
        EXPECT_EQ(int(extract.count('\n')) + 1, number("gwasCatalog", "associations")) << key;
    }
}

} // namespace
