#include "state/analyzer/RelatedFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

// The BAM/BAI pairing looks at the disk, so every listed file exists.
DNAFileSummary fileAt(const test::TempDir& dir, const char* name, std::optional<QString> kit = {},
                      std::optional<QString> sample = {})
{
    DNAFileSummary s;
    s.id = s.url = dir / name;
    test::writeFile(s.url, "x");
    s.name = QString::fromUtf8(name);
    s.provenance.kitNumber = std::move(kit);
    s.provenance.sampleID = std::move(sample);
    return s;
}

QStringList namesRelatedTo(const std::vector<DNAFileSummary>& files, std::size_t index)
{
    QStringList names;
    for (const DNAFileSummary& s : relatedFiles(files, files[index]))
        names.push_back(s.name);
    return names;
}

} // namespace

TEST(RelatedFiles, KitNumbersSampleIDsAndPartners)
{
    test::TempDir dir;
    const std::vector<DNAFileSummary> files{
        fileAt(dir, "a.csv", QStringLiteral("b1234")),
        fileAt(dir, "b.vcf", {}, QStringLiteral("Sample-7")),
        fileAt(dir, "c.csv", QStringLiteral("B1234")),
        fileAt(dir, "d.bam", {}, QStringLiteral("sample-7")),
        fileAt(dir, "d.bam.bai"),
        fileAt(dir, "e.csv", QStringLiteral("556677")),
        fileAt(dir, "f.vcf", {}, QStringLiteral("556677")),
        fileAt(dir, "g.bai"),
        fileAt(dir, "g.bam"),
        fileAt(dir, "h.csv"),
        fileAt(dir, "Kit.BAI"),
        fileAt(dir, "Kit.BAM"),
    };
    struct Case {
        std::size_t index;
        QStringList related;
    };
    const std::vector<Case> cases{
        {0, {QStringLiteral("c.csv")}},
        {1, {QStringLiteral("d.bam")}},
        {3, {QStringLiteral("b.vcf"), QStringLiteral("d.bam.bai")}},
        {4, {QStringLiteral("d.bam")}},
        // A kit number of digits meets the same sample ID.
        {5, {QStringLiteral("f.vcf")}},
        // "g.bai" indexes "g.bam", in both directions and in any case.
        {7, {QStringLiteral("g.bam")}},
        {8, {QStringLiteral("g.bai")}},
        {9, {}},
        {10, {QStringLiteral("Kit.BAM")}},
        {11, {QStringLiteral("Kit.BAI")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesRelatedTo(files, c.index), c.related) << files[c.index].name.toStdString();
}
