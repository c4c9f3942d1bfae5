#include "engine/foundation/BuildLabels.h"
#include "engine/intake/ProvenanceDetector.h"
#include "engine/intake/ProvenanceTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <future>

using namespace sorvid;
using namespace sorvid::test;

namespace {

FileProvenance detectName(const TempDir& dir, const char* name)
{
    // The file does not exist: only its name can speak.
    return ProvenanceDetector::detect(dir / name, {q(name)});
}

} // namespace

TEST(ProvenanceFileName, VendorNamingSchemes)
{
    TempDir dir;
    struct Case {
        const char* name;
        FileProvenance expected;
    };
    auto named = [](const char* full) { return evidence("evidence.fileName", q(full)); };
    const Case cases[] = {
        {"B123456_BigY_Named_Variants_20230415.csv",
         {.provider = ftdna,
          .product = q("Big Y · Named Variants"),
          .kitNumber = q("B123456"),
          .createdAt = q("2023-04-15"),
          .evidence = {named("B123456_BigY_Named_Variants_20230415.csv")},
          .confidence = Confidence::high}},
        // Month 13: everything but the date.
        {"B123456_BigY_Named_20231301.csv",
         {.provider = ftdna,
          .product = q("Big Y · Named"),
          .kitNumber = q("B123456"),
          .evidence = {named("B123456_BigY_Named_20231301.csv")},
          .confidence = Confidence::high}},
        {"37_Anna_Maria_Chrom_Autoso_20220101.csv",
         {.provider = ftdna,
          .product = q("Family Finder (autosomal)"),
          .personName = q("Anna Maria"),
          .createdAt = q("2022-01-01"),
          .referenceBuild = q("GRCh37 (hg19)"),
          .evidence = {named("37_Anna_Maria_Chrom_Autoso_20220101.csv")},
          .confidence = Confidence::high}},
        {"38_Anna_Chrom_Autoso_20220101.csv",
         {.provider = ftdna,
          .product = q("Family Finder (autosomal)"),
          .personName = q("Anna"),
          .createdAt = q("2022-01-01"),
          .referenceBuild = q("Build 38"),
          .evidence = {named("38_Anna_Chrom_Autoso_20220101.csv")},
          .confidence = Confidence::high}},
        {"IN123456_Autosomal_o37_Results_20220101.csv",
         {.provider = ftdna,
          .product = q("Family Finder (autosomal)"),
          .kitNumber = q("IN123456"),
          .createdAt = q("2022-01-01"),
          .referenceBuild = q("GRCh37 (hg19)"),
          .evidence = {named("IN123456_Autosomal_o37_Results_20220101.csv"),
                       evidence("evidence.kitPrefixIN", q("IN123456"))},
          .confidence = Confidence::high}},
        // The pattern ignores case, the transfer prefix does not.
        {"in123456_Autosomal_o36_Results_20220101.csv",
         {.provider = ftdna,
          .product = q("Family Finder (autosomal)"),
          .kitNumber = q("in123456"),
          .createdAt = q("2022-01-01"),
          .referenceBuild = q("Build 36"),
          .evidence = {named("in123456_Autosomal_o36_Results_20220101.csv")},
          .confidence = Confidence::high}},
        {"B12345_YDNA_DYS_Results_20221231.csv",
         {.provider = ftdna,
          .product = q("Y-STR (DYS)"),
          .kitNumber = q("B12345"),
          .createdAt = q("2022-12-31"),
          .evidence = {named("B12345_YDNA_DYS_Results_20221231.csv")},
          .confidence = Confidence::high}},
        {"SNP_Results_B12345_04-15-2023.csv",
         {.provider = ftdna,
          .product = q("Y-SNP-Ergebnisse"),
          .kitNumber = q("B12345"),
          .createdAt = q("2023-04-15"),
          .evidence = {named("SNP_Results_B12345_04-15-2023.csv")},
          .confidence = Confidence::high}},
        {"B1234-FASTA.fasta",
         {.provider = ftdna,
          .product = q("mtDNA (FASTA)"),
          .kitNumber = q("B1234"),
          .evidence = {named("B1234-FASTA.fasta")},
          .confidence = Confidence::medium}},
        {"genome_Anna_Maria_v5_Full_20200101123456.txt",
         {.provider = q("23andMe"),
          .product = q("23andMe Chip v5"),
          .personName = q("Anna Maria"),
          .createdAt = q("2020-01-01"),
          .evidence = {named("genome_Anna_Maria_v5_Full_20200101123456.txt")},
          .confidence = Confidence::high}},
        // A scheme that matched is never searched for a sample UUID.
        {"genome_3f2504e0-4f89-11d3-9a0c-0305e82c3301_v4_Full_20190101.txt",
         {.provider = q("23andMe"),
          .product = q("23andMe Chip v4"),
          .personName = q("3f2504e0-4f89-11d3-9a0c-0305e82c3301"),
          .createdAt = q("2019-01-01"),
          .evidence = {named("genome_3f2504e0-4f89-11d3-9a0c-0305e82c3301_v4_Full_20190101.txt")},
          .confidence = Confidence::high}},
        {"MyHeritage_raw_dna_data.csv",
         {.provider = q("MyHeritage"),
          .evidence = {named("MyHeritage_raw_dna_data.csv")},
          .confidence = Confidence::medium}},
        {"Anna_AncestryDNA.txt",
         {.provider = q("AncestryDNA"), .evidence = {named("Anna_AncestryDNA.txt")}, .confidence = Confidence::medium}},
        {"Living_DNA_export.csv",
         {.provider = q("Living DNA"), .evidence = {named("Living_DNA_export.csv")}, .confidence = Confidence::medium}},
        {"kit_3F2504E0-4F89-11D3-9A0C-0305E82C3301.vcf",
         {.sampleID = q("3f2504e0-4f89-11d3-9a0c-0305e82c3301"),
          .evidence = {evidence("evidence.sampleUUID", q("3f2504e0-4f89-11d3-9a0c-0305e82c3301"))},
          .confidence = Confidence::low}},
        {"livingdna_3f2504e0-4f89-11d3-9a0c-0305e82c3301.csv",
         {.provider = q("Living DNA"),
          .sampleID = q("3f2504e0-4f89-11d3-9a0c-0305e82c3301"),
          .evidence = {named("livingdna_3f2504e0-4f89-11d3-9a0c-0305e82c3301.csv"),
                       evidence("evidence.sampleUUID", q("3f2504e0-4f89-11d3-9a0c-0305e82c3301"))},
          .confidence = Confidence::medium}},
        // Near misses of the schemes: a letter too many, a seven-digit date, no underscore.
        {"ABCD123_BigY_Named_20230101.csv", FileProvenance::unknown()},
        {"B123_BigY_Named_2023011.csv", FileProvenance::unknown()},
        {"37AnnaChrom_Autoso_20220101.csv", FileProvenance::unknown()},
        {"notes.txt", FileProvenance::unknown()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detectName(dir, c.name), c.expected) << c.name;
}

TEST(ProvenanceDetector, FormatDate8)
{
    struct Case {
        const char* text;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"20230105", q("2023-01-05")},     {"2023-01-05", q("2023-01-05")},
        {"202301051234", q("2023-01-05")}, {"00000101", q("0000-01-01")},
        {"20231301", std::nullopt},        {"20230100", std::nullopt},
        {"20230132", std::nullopt},        {"2023010", std::nullopt},
        {"April 2023", std::nullopt},      {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProvenanceDetector::formatDate8(q(c.text)), c.expected) << c.text;
}

TEST(ProvenanceDetector, MatchReturnsGroupsOfTheFirstMatch)
{
    using ProvenanceDetector::match;
    EXPECT_EQ(match(q("Kit_b123_x"), q("([A-Z])(\\d+)")), (QStringList{q("b"), q("123")}));
    EXPECT_EQ(match(q("ab"), q("(a)|(x)b")), (QStringList{q("a"), q("")}));
    EXPECT_EQ(match(q("xxABCyy"), q("abc")), QStringList{q("ABC")});
    EXPECT_EQ(match(q("abc"), q("^b")), std::nullopt);
    EXPECT_EQ(match(q("abc"), q("(unclosed")), std::nullopt);
}

TEST(ProvenanceDetector, PrefixTextDropsTheByteOrderMarkAndRefusesGzip)
{
    TempDir dir;
    using ProvenanceDetector::prefixText;

    writeBytes(dir / "bom.csv", QByteArray("\xEF\xBB\xBF# MyHeritage DNA raw data.\n"));
    EXPECT_EQ(prefixText(dir / "bom.csv", 65536), q("# MyHeritage DNA raw data.\n"));
    // Through the whole detection: the mark does not hide the vendor's header line.
    const FileProvenance bom = ProvenanceDetector::detect(dir / "bom.csv", {q("bom.csv")});
    EXPECT_EQ(bom.provider, q("MyHeritage"));
    EXPECT_EQ(bom.evidence, (Evidence{evidence("evidence.fileHeader", q("# MyHeritage DNA raw data."))}));

    // A gzip stream is no text, whatever follows its magic.
    static const char packed[] = "\x1F\x8B\x08\x00##source=aengine\n";
    writeBytes(dir / "packed.vcf", QByteArray(packed, sizeof packed - 1));
    EXPECT_EQ(prefixText(dir / "packed.vcf", 65536), std::nullopt);
    EXPECT_EQ(ProvenanceDetector::detect(dir / "packed.vcf", {}), FileProvenance::unknown());

    // Bad bytes and a character cut by the limit become U+FFFD.
    writeBytes(dir / "bad.txt", QByteArray("a\xFF"
                                           "b\xC3\xA9"));
    EXPECT_EQ(prefixText(dir / "bad.txt", 65536), q("a\uFFFDbé"));
    EXPECT_EQ(prefixText(dir / "bad.txt", 4), q("a\uFFFDb\uFFFD"));

    writeBytes(dir / "empty.csv", QByteArray());
    writeBytes(dir / "onlybom.csv", QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(prefixText(dir / "empty.csv", 65536), std::nullopt);
    EXPECT_EQ(prefixText(dir / "onlybom.csv", 65536), std::nullopt);
    EXPECT_EQ(prefixText(dir / "missing.csv", 65536), std::nullopt);
    EXPECT_EQ(prefixText(dir.path(), 65536), std::nullopt);
}

TEST(ProvenanceDetector, APipeNamedLikeADataFileDoesNotStallTheScan)
{
    TempDir dir;
    const auto pipe = dir / "kit.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto run = std::async(std::launch::async, [&] { return ProvenanceDetector::detect(pipe, {q("kit.csv")}); });
    ASSERT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(run.get(), FileProvenance::unknown());
}

TEST(ProvenanceDetector, ConfidenceOnlyRises)
{
    TempDir dir;
    // The name gives high; the VCF's pipeline hint would give low and must not lower it.
    const auto file = dir / "B123456_BigY_Named_20230101.vcf";
    writeFile(file, "##fileformat=VCFv4.2\n##source=GATK HaplotypeCaller\n");
    const FileProvenance p = ProvenanceDetector::detect(file, {});
    EXPECT_EQ(p.confidence, Confidence::high);
    EXPECT_EQ(p.pipeline, q("GATK HaplotypeCaller"));
    EXPECT_EQ(p.evidence.back(), evidence("evidence.pipelineHint", q("GATK")));
}

TEST(ProvenanceDetector, IndexFindsItsBAM)
{
    TempDir dir;
    // No BAM beside it: the index has only its own name to go on.
    EXPECT_EQ(ProvenanceDetector::detect(dir / "reads.bai", {q("reads.bai")}), FileProvenance::unknown());

    // Both ways of naming an index reach the BAM. The BAM here is no valid BAM, so its header adds nothing.
    writeFile(dir / "MyHeritage_reads.bam", "not a bam");
    for (const char* index : {"MyHeritage_reads.bam.bai", "MyHeritage_reads.bai"}) {
        const FileProvenance p = ProvenanceDetector::detect(dir / index, {});
        EXPECT_EQ(p.provider, q("MyHeritage")) << index;
        EXPECT_EQ(p.evidence, (Evidence{evidence("evidence.fileName", q(index)),
                                        evidence("evidence.indexOf", q("MyHeritage_reads.bam")),
                                        evidence("evidence.fileName", q("MyHeritage_reads.bam"))}))
            << index;
    }
    writeFile(dir / "KIT.BAM", "x");
    EXPECT_EQ(ProvenanceDetector::detect(dir / "KIT.BAI", {}).evidence,
              (Evidence{evidence("evidence.indexOf", q("KIT.BAM"))}));

    // The index and its BAM name the same sample: the trace is kept once.
    const char* uuid = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
    const std::string bam = std::string("x_") + uuid + ".bam";
    writeFile(dir / bam, "x");
    const FileProvenance p = ProvenanceDetector::detect(dir / (bam + ".bai"), {});
    EXPECT_EQ(p.sampleID, q(uuid));
    EXPECT_EQ(p.evidence, (Evidence{evidence("evidence.sampleUUID", q(uuid)),
                                    evidence("evidence.indexOf", QString::fromStdString(bam))}));
}

TEST(ProvenanceBED, YOnlyRegionsNextToBigYFiles)
{
    TempDir dir;
    const auto bed = dir / "callable.bed";
    writeFile(bed, "track name=callable\n# comment\nchrY\t100\t200\n\nchrY 300 400\n");
    const QStringList siblings{q("callable.bed"), q("notes.txt"),  q("Kit_BigY.vcf"),
                               q("b.VCF"),        q("BIGY_x.csv"), q("d.vcf")};
    EXPECT_EQ(ProvenanceDetector::detect(bed, siblings),
              (FileProvenance{.provider = ftdna,
                              .product = q("Big Y – BED (callable regions)"),
                              .evidence = {evidence("evidence.bedChrY", q("chrY")),
                                           evidence("evidence.siblings", q("Kit_BigY.vcf, b.VCF, BIGY_x.csv"))},
                              .confidence = Confidence::low}));

    // Without Big Y neighbours only the chromosome is noted, and the confidence stays.
    EXPECT_EQ(ProvenanceDetector::detect(bed, {q("callable.bed"), q("notes.txt")}),
              (FileProvenance{.evidence = {evidence("evidence.bedChrY", q("chrY"))}}));

    const auto plainY = dir / "y.bed";
    writeFile(plainY, "Y\t1\t2\n");
    EXPECT_EQ(ProvenanceDetector::detect(plainY, {q("a.vcf")}).provider, ftdna);

    // Another chromosome anywhere, or both spellings of Y, and the rule says nothing.
    for (const char* text : {"chrY\t1\t2\nchr1\t1\t2\n", "chrY\t1\t2\nY\t1\t2\n", "# only a comment\n"}) {
        const auto other = dir / "other.bed";
        writeFile(other, text);
        EXPECT_EQ(ProvenanceDetector::detect(other, siblings), FileProvenance::unknown()) << text;
    }

    // A provider from the name is not second-guessed.
    const auto named = dir / "MyHeritage_regions.bed";
    writeFile(named, "chrY\t1\t2\n");
    const FileProvenance p = ProvenanceDetector::detect(named, siblings);
    EXPECT_EQ(p.provider, q("MyHeritage"));
    EXPECT_EQ(p.evidence, (Evidence{evidence("evidence.fileName", q("MyHeritage_regions.bed"))}));
}

TEST(ProvenanceDetector, DetectionChangesNoFile)
{
    TempDir dir;
    writeFile(dir / "37_Anna_Chrom_Autoso_20220101.csv", "RSID,CHROMOSOME,POSITION,RESULT\nrs1,1,1,AA\n");
    writeFile(dir / "kit.vcf", "##source=aengine\n##contig=<ID=chrY>\n");
    writeFile(dir / "callable.bed", "chrY\t1\t2\n");
    writeFile(dir / "reads.bam", "x");
    writeFile(dir / "reads.bai", "y");
    writeFile(dir / "mt.fasta", ">B12345,HVR1\nACGT\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read);

    struct Snapshot {
        QByteArray bytes;
        std::filesystem::file_time_type modified;
        std::filesystem::perms perms;
    };
    auto snapshot = [&] {
        std::map<std::string, Snapshot> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            files[entry.path().filename().string()] = {readFile(entry.path()), entry.last_write_time(),
                                                       entry.status().permissions()};
        return files;
    };
    const auto before = snapshot();
    QStringList names;
    for (const auto& [name, _] : before)
        names.append(QString::fromStdString(name));
    for (const auto& [name, _] : before)
        (void)ProvenanceDetector::detect(dir / name, names);
    const auto after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, was] : before) {
        const Snapshot& now = after.at(name);
        EXPECT_EQ(now.bytes, was.bytes) << name;
        EXPECT_EQ(now.modified, was.modified) << name;
        EXPECT_EQ(now.perms, was.perms) << name;
    }
}
