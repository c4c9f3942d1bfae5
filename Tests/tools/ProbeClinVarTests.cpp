#include "engine/interpretation/ClinVarFixtures.h"
#include "engine/interpretation/ClinVarStore.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace sorvid;

// The probe imports ClinVar through the store, as the reference-data window does.
TEST(ProbeClinVar, InstallsAVcfOfItsBuildAndRefusesTheOther)
{
    test::TempDir dir;
    test::writeBytes(dir / "clinvar.vcf.gz", test::gzipBytes(test::clinVarVcf(test::clinVarRecords(1001, 50))));
    const QString probe = QString::fromStdString((test::toolsDir() / "sorvid-probe").string());
    const QString file = QString::fromStdString((dir / "clinvar.vcf.gz").string());

    const auto wrong = test::runTool(probe, {QStringLiteral("install"), QStringLiteral("clinvar38"), file});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains("This ClinVar VCF is for GRCh37, not GRCh38.")) << wrong.err.toStdString();
    EXPECT_FALSE(ClinVarStore::shared().isInstalled(GenomeBuild::grch38));

    const auto installed = test::runTool(probe, {QStringLiteral("install"), QStringLiteral("clinvar37"), file});
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(installed.out).object(), QJsonObject{});
    ASSERT_TRUE(ClinVarStore::shared().isInstalled(GenomeBuild::grch37));
    EXPECT_EQ(ClinVarStore::shared().entries(GenomeBuild::grch37)->size(), 1001u);
    ClinVarStore::shared().remove(GenomeBuild::grch37);
}
