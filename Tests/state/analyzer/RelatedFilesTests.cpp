#include "state/analyzer/RelatedFiles.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

DNAFileSummary fileAt(const char* path, std::optional<QString> kit = {}, std::optional<QString> sample = {})
{
    DNAFileSummary s;
    s.id = s.url = path;
    s.name = QString::fromUtf8(path);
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
    const std::vector<DNAFileSummary> files{
        fileAt("/d/a.csv", QStringLiteral("b1234")),
        fileAt("/d/b.vcf", {}, QStringLiteral("Sample-7")),
        fileAt("/d/c.csv", QStringLiteral("B1234")),
        fileAt("/d/d.bam", {}, QStringLiteral("sample-7")),
        fileAt("/d/d.bam.bai"),
        fileAt("/d/e.csv", QStringLiteral("556677")),
        fileAt("/d/f.vcf", {}, QStringLiteral("556677")),
        fileAt("/d/g.bai"),
        fileAt("/d/g.bam"),
        fileAt("/d/h.csv"),
    };
    EXPECT_EQ(namesRelatedTo(files, 0), QStringList{QStringLiteral("/d/c.csv")});
    EXPECT_EQ(namesRelatedTo(files, 1), QStringList{QStringLiteral("/d/d.bam")});
    EXPECT_EQ(namesRelatedTo(files, 3), (QStringList{QStringLiteral("/d/b.vcf"), QStringLiteral("/d/d.bam.bai")}));
    EXPECT_EQ(namesRelatedTo(files, 4), QStringList{QStringLiteral("/d/d.bam")});
    // A kit number of digits meets the same sample ID.
    EXPECT_EQ(namesRelatedTo(files, 5), QStringList{QStringLiteral("/d/f.vcf")});
    EXPECT_EQ(namesRelatedTo(files, 7), QStringList{QStringLiteral("/d/g.bam")});
    EXPECT_EQ(namesRelatedTo(files, 8), QStringList{QStringLiteral("/d/g.bai")});
    EXPECT_EQ(namesRelatedTo(files, 9), QStringList{});
}
