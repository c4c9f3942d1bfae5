#include "engine/content/Localization.h"
#include "engine/intake/CompareCategory.h"
#include "support/FileSummaries.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

DNAFileSummary summary(const char* name, DNAFileKind kind, std::optional<QString> product = std::nullopt)
{
    DNAFileSummary file = test::fileSummary(std::filesystem::path("/data/Karl") / name, kind);
    file.provenance.product = std::move(product);
    return file;
}

} // namespace

TEST(CompareCategory, CategoryOfAFile)
{
    using C = CompareCategory;
    struct Case {
        DNAFileSummary file;
        std::optional<CompareCategory> expected;
    };
    const Case cases[] = {
        // Tables by kind; Y tables by name and product, "y-str" before "match".
        {summary("Anna_raw.csv", DNAFileKind::autosomal), C::autosomal},
        {summary("genome_Anna.TXT", DNAFileKind::autosomal), C::autosomal},
        {summary("mtDNA.txt", DNAFileKind::mitochondrial), std::nullopt},
        {summary("regions.tsv", DNAFileKind::regions), std::nullopt},
        {summary("Karl_Y-STR_111.csv", DNAFileKind::yDNA), C::ySTR},
        {summary("Y-STR_matches.csv", DNAFileKind::yDNA), C::ySTR},
        {summary("values.csv", DNAFileKind::yDNA, QStringLiteral("Y-STR")), C::ySTR},
        {summary("BigY_Matches_2024.tsv", DNAFileKind::yDNA), C::yMatches},
        {summary("export.csv", DNAFileKind::yDNA, QStringLiteral("Big Y Matches")), C::yMatches},
        {summary("Karl_YSTR_111.csv", DNAFileKind::yDNA), C::yVariants},
        {summary("BigY_named.csv", DNAFileKind::yDNA, QStringLiteral("Big Y-700")), C::yVariants},
        // VCF: Y-DNA, no category for mtDNA, autosomal for everything else.
        {summary("variants.vcf", DNAFileKind::yDNA), C::yVariants},
        {summary("chrM.VCF", DNAFileKind::mitochondrial), std::nullopt},
        {summary("genome.vcf", DNAFileKind::unknown), C::autosomal},
        {summary("exome.vcf", DNAFileKind::regions), C::autosomal},
        // FASTA only of mitochondrial kind.
        {summary("Anna_mtDNA.FASTA", DNAFileKind::mitochondrial), C::mtSequence},
        {summary("mt.fa", DNAFileKind::mitochondrial), C::mtSequence},
        {summary("mt.fas", DNAFileKind::mitochondrial), C::mtSequence},
        {summary("mt.fna", DNAFileKind::mitochondrial), C::mtSequence},
        {summary("contigs.fasta", DNAFileKind::sequence), std::nullopt},
        // BED whatever the kind; everything else none.
        {summary("callable.bed", DNAFileKind::unknown), C::regions},
        {summary("BigY.bam", DNAFileKind::yDNA), std::nullopt},
        {summary("BigY.bam.bai", DNAFileKind::yDNA), std::nullopt},
        {summary("no-extension", DNAFileKind::autosomal), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(C::of(c.file), c.expected) << c.file.name.toStdString();
}

TEST(CompareCategory, EveryCategoryNamesAKnownText)
{
    for (const auto value : CompareCategory::allCases) {
        const std::string_view key = CompareCategory(value).localizationKey();
        EXPECT_TRUE(key.starts_with("compare.category."));
        EXPECT_NE(Localization::tableOf(key), -1) << key;
    }
}
