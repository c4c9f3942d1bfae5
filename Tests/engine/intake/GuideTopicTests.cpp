#include "engine/intake/GuideTopic.h"
#include "support/FileSummaries.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace sorvid;

namespace {

DNAFileSummary summary(const char* name, DNAFileKind kind, std::optional<QString> product = std::nullopt)
{
    DNAFileSummary file = test::fileSummary(std::filesystem::path("/data/Karl") / name, kind);
    file.provenance.product = std::move(product);
    return file;
}

} // namespace

TEST(GuideTopic, TopicOfAFile)
{
    struct Case {
        DNAFileSummary file;
        GuideTopic expected;
    };
    const Case cases[] = {
        // The extension decides before the kind.
        {summary("Sample.FASTA", DNAFileKind::mitochondrial), GuideTopic::mtFasta},
        {summary("sample.fa", DNAFileKind::autosomal), GuideTopic::sequence},
        {summary("mt.fna", DNAFileKind::mitochondrial), GuideTopic::mtFasta},
        {summary("reads.fas", DNAFileKind::sequence), GuideTopic::sequence},
        {summary("BigY.bam.BAI", DNAFileKind::unknown), GuideTopic::bam},
        {summary("BigY.bam", DNAFileKind::yDNA), GuideTopic::bam},
        {summary("variants.vcf", DNAFileKind::yDNA), GuideTopic::vcf},
        {summary("chrM.VCF", DNAFileKind::mitochondrial), GuideTopic::vcf},
        {summary("callable.bed", DNAFileKind::autosomal), GuideTopic::bed},
        // Otherwise the kind.
        {summary("Anna_raw.csv", DNAFileKind::autosomal), GuideTopic::autosomal},
        {summary("mtDNA.txt", DNAFileKind::mitochondrial), GuideTopic::mtFasta},
        {summary("regions.txt", DNAFileKind::regions), GuideTopic::bed},
        {summary("notes.txt", DNAFileKind::unknown), GuideTopic::unknown},
        {summary("reads.sam", DNAFileKind::sequence), GuideTopic::sequence},
        {summary("no-extension", DNAFileKind::autosomal), GuideTopic::autosomal},
        // Y files by name and product: the hyphen of "y-str" is required, and it wins over "match".
        {summary("Karl_Y-STR_111.csv", DNAFileKind::yDNA), GuideTopic::ystr},
        {summary("Karl_YSTR_111.csv", DNAFileKind::yDNA), GuideTopic::yVariants},
        {summary("Y-STR_matches.csv", DNAFileKind::yDNA), GuideTopic::ystr},
        {summary("export.csv", DNAFileKind::yDNA, QStringLiteral("Big Y Matches")), GuideTopic::yMatches},
        {summary("values.csv", DNAFileKind::yDNA, QStringLiteral("Y-STR")), GuideTopic::ystr},
        {summary("BigY_Matches_2024.csv", DNAFileKind::yDNA), GuideTopic::yMatches},
        {summary("BigY_123456_named.csv", DNAFileKind::yDNA, QStringLiteral("Big Y-700")), GuideTopic::yVariants},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuideTopic::topic(c.file), c.expected) << c.file.name.toStdString();
}

TEST(GuideTopic, RawValues)
{
    std::unordered_set<GuideTopic> seen;
    for (GuideTopic topic : GuideTopic::allCases) {
        const QString raw = QString::fromUtf8(topic.rawValue().data(), qsizetype(topic.rawValue().size()));
        EXPECT_EQ(GuideTopic::fromRaw(raw), topic) << raw.toStdString();
        EXPECT_TRUE(seen.insert(topic).second);
    }
    EXPECT_EQ(GuideTopic(GuideTopic::mtFasta).rawValue(), "mtFasta");
    EXPECT_EQ(GuideTopic::fromRaw(QStringLiteral("Vcf")), std::nullopt);
    EXPECT_EQ(GuideTopic::fromRaw(QStringLiteral("mtfasta")), std::nullopt);
    EXPECT_EQ(GuideTopic::fromRaw(QString()), std::nullopt);
}
