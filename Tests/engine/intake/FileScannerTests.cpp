#include "engine/foundation/ArchiveExtractor.h"
#include "engine/intake/FileScanner.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

const char* autosomalHeader = "RSID,CHROMOSOME,POSITION,RESULT\nrs1,1,100,AA\n";
const char* ystrHeader = "Kit,DYS393,DYS390,DYS19,DYS391,DYS385\n1,13,24,14,11,11-14\n";

void writeGzip(const fs::path& file, std::string_view text)
{
    gzFile out = gzopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, text.data(), unsigned(text.size())), int(text.size()));
    gzclose(out);
}

using test::checksums;

const DNAFileSummary* named(const std::vector<DNAFileSummary>& files, const QString& name)
{
    for (const DNAFileSummary& file : files)
        if (file.name == name)
            return &file;
    return nullptr;
}

} // namespace

TEST(FileScanner, ScansAFamilyFolder)
{
    test::TempDir dir;
    const fs::path data = dir / "data";
    test::writeFile(data / "Anna/2021/kit 10.csv", autosomalHeader);
    test::writeFile(data / "Anna/2021/kit 9.csv", autosomalHeader);
    test::writeFile(data / "Anna/Genome.txt", "same bytes\n");
    test::writeFile(data / "Person 10/genome.TXT", "same bytes\n");
    test::writeFile(data / "Person 2/genome.txt", "other size\n\n");
    test::writeFile(data / "Person 2/Kit.CSV", ystrHeader);
    test::writeFile(data / "Person 2/words.csv", "no header here\n");
    test::writeFile(data / "Person 2/regions.bed", "chr1\t0\t10\n");
    test::writeFile(data / "Person 2/notes.pdf", "%PDF");
    test::writeFile(data / "Person 2/.hidden.csv", autosomalHeader);
    test::writeFile(data / ".cache/inside.csv", autosomalHeader);
    test::writeFile(data / "Viewer.app/Contents/Resources/sample.csv", autosomalHeader);
    test::writeFile(data / "loose.vcf", "##fileformat=VCFv4.2\n");
    test::writeFile(data / "broken.zip", "not a zip archive at all");
    test::writeFile(data / "c.bam.gz", "x");
    test::writeFile(data / "d.tar.gz", "x");
    const auto before = checksums(data);

    const auto files = FileScanner::scan(data);
    ASSERT_TRUE(files.has_value());
    std::vector<QString> order;
    for (const DNAFileSummary& file : *files)
        order.push_back(file.owner + QLatin1Char('|') + file.name);
    // Owners first (none, then natural order: "Person 2" before "Person 10"), then names naturally.
    // A compressed BAM is listed with the reason it is not read; a tar archive is no DNA file at all.
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("|broken.zip"), QStringLiteral("|c.bam.gz"),
                                           QStringLiteral("|loose.vcf"), QStringLiteral("Anna|Genome.txt"),
                                           QStringLiteral("Anna|kit 9.csv"), QStringLiteral("Anna|kit 10.csv"),
                                           QStringLiteral("Person 2|genome.txt"), QStringLiteral("Person 2|Kit.CSV"),
                                           QStringLiteral("Person 2|regions.bed"), QStringLiteral("Person 2|words.csv"),
                                           QStringLiteral("Person 10|genome.TXT")}));

    const DNAFileSummary* kit = named(*files, QStringLiteral("kit 9.csv"));
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->relativeFolder, QStringLiteral("Anna/2021"));
    EXPECT_EQ(kit->kind, DNAFileKind::autosomal);
    EXPECT_EQ(kit->explanationKey, QStringLiteral("autosomal.explain"));
    EXPECT_EQ(kit->warningKey, QStringLiteral("warning.autosomal"));
    EXPECT_EQ(kit->id, kit->url);
    EXPECT_EQ(kit->size, std::int64_t(std::string_view(autosomalHeader).size()));
    EXPECT_TRUE(kit->modifiedAt.has_value());
    EXPECT_FALSE(kit->records.has_value());
    EXPECT_FALSE(kit->isLoaded);

    const DNAFileSummary* ystr = named(*files, QStringLiteral("Kit.CSV"));
    ASSERT_TRUE(ystr);
    EXPECT_EQ(ystr->kind, DNAFileKind::yDNA);
    EXPECT_TRUE(ystr->detail.startsWith(QLatin1String("CSV")));
    EXPECT_EQ(named(*files, QStringLiteral("words.csv"))->kind, DNAFileKind::unknown);

    const DNAFileSummary* bed = named(*files, QStringLiteral("regions.bed"));
    EXPECT_EQ(bed->kind, DNAFileKind::regions);
    EXPECT_EQ(bed->warningKey, std::nullopt);

    const DNAFileSummary* loose = named(*files, QStringLiteral("loose.vcf"));
    EXPECT_EQ(loose->owner, QString());
    EXPECT_EQ(loose->relativeFolder, QString());
    EXPECT_EQ(loose->kind, DNAFileKind::sequence);

    // Same name in any case and the same size; a different size is no duplicate.
    EXPECT_TRUE(named(*files, QStringLiteral("Genome.txt"))->isPossibleDuplicate);
    EXPECT_TRUE(named(*files, QStringLiteral("genome.TXT"))->isPossibleDuplicate);
    EXPECT_FALSE(named(*files, QStringLiteral("genome.txt"))->isPossibleDuplicate);
    EXPECT_FALSE(kit->isPossibleDuplicate);

    const DNAFileSummary* zip = named(*files, QStringLiteral("broken.zip"));
    EXPECT_EQ(zip->kind, DNAFileKind::unknown);
    EXPECT_EQ(zip->explanationKey, QStringLiteral("archive.failed"));
    EXPECT_EQ(zip->warningKey, std::nullopt);
    EXPECT_EQ(zip->size, 24);
    const DNAFileSummary* bam = named(*files, QStringLiteral("c.bam.gz"));
    EXPECT_EQ(bam->kind, DNAFileKind::unknown);
    EXPECT_EQ(bam->explanationKey, QStringLiteral("archive.nothingReadable"));
    EXPECT_EQ(bam->detail, QStringLiteral("ZIP/GZ \u00B7 A compressed BAM or BAI file is not read; unpack it first."));
    EXPECT_TRUE(zip->detail.startsWith(QStringLiteral("ZIP/GZ \u00B7 "))) << zip->detail.toStdString();
    EXPECT_EQ(zip->archiveURL, data / "broken.zip");

    EXPECT_EQ(checksums(data), before);
}

TEST(FileScanner, MissingAndEmptyFolders)
{
    test::TempDir dir;
    EXPECT_EQ(FileScanner::scan(dir / "missing"), std::nullopt);
    test::writeFile(dir / "plain.csv", autosomalHeader);
    EXPECT_EQ(FileScanner::scan(dir / "plain.csv"), std::nullopt);
    fs::create_directories(dir / "empty");
    const auto files = FileScanner::scan(dir / "empty");
    ASSERT_TRUE(files.has_value());
    EXPECT_TRUE(files->empty());
}

TEST(FileScanner, RelativeFoldersGiveTheOwner)
{
    test::TempDir dir;
    fs::create_directories(dir / "x/data/Anna/2021");
    fs::create_directories(dir / "x/Anna");
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "x/data", dir / "link");
    struct Case {
        fs::path file;
        std::optional<fs::path> root;
        QStringList folders;
    };
    const std::vector<Case> cases{
        {dir / "x/data/Anna/2021/k.csv", dir / "x/data", {QStringLiteral("Anna"), QStringLiteral("2021")}},
        {dir / "x/data/k.csv", dir / "x/data", {}},
        {dir / "x/Anna/k.csv", dir / "x/Anna", {QStringLiteral("Anna")}},
        {dir / "elsewhere/k.csv", dir / "x/data", {QStringLiteral("elsewhere")}},
        {dir / "x/data/Anna/k.csv", std::nullopt, {QStringLiteral("Anna")}},
        // Links are resolved on both sides.
        {dir / "link/Anna/2021/k.csv", dir / "x/data", {QStringLiteral("Anna"), QStringLiteral("2021")}},
        {dir / "x/data/Anna/k.csv", dir / "link", {QStringLiteral("Anna")}},
        // A parent shorter than the root is outside it.
        {dir / "x/k.csv", dir / "x/data", {QStringLiteral("x")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileScanner::relativeFolders(c.file, c.root), c.folders) << c.file;
}

TEST(FileScanner, FastaKindBySizeAndMarkers)
{
    test::TempDir dir;
    struct Case {
        std::string name;
        std::size_t size;
        std::string head;
        DNAFileKind kind;
    };
    const std::vector<Case> cases{
        {"a.fasta", 16569, ">sample\n", DNAFileKind::mitochondrial},
        {"b.fa", 16000, ">sample\n", DNAFileKind::mitochondrial},
        {"c.fna", 18500, ">sample\n", DNAFileKind::mitochondrial},
        {"d.fas", 15999, ">sample\n", DNAFileKind::sequence},
        {"e.fasta", 18501, ">sample\n", DNAFileKind::sequence},
        {"f.fasta", 40000, ">seq aligned to rCRS\n", DNAFileKind::mitochondrial},
        {"g.fasta", 20, ">chr1\n", DNAFileKind::sequence},
    };
    for (const Case& c : cases) {
        std::string text = c.head;
        text.resize(c.size, 'A');
        test::writeFile(dir / c.name, text);
        const auto s = FileScanner::summary(dir / c.name, dir.path(), {});
        ASSERT_TRUE(s.has_value()) << c.name;
        EXPECT_EQ(s->kind, c.kind) << c.name;
        EXPECT_EQ(s->size, std::int64_t(c.size));
    }
    // Unsupported extensions and folders have no summary.
    test::writeFile(dir / "x.pdf", "x");
    fs::create_directories(dir / "folder.csv");
    EXPECT_EQ(FileScanner::summary(dir / "x.pdf", dir.path(), {}), std::nullopt);
    EXPECT_EQ(FileScanner::summary(dir / "folder.csv", dir.path(), {}), std::nullopt);
    EXPECT_EQ(FileScanner::summary(dir / "gone.csv", dir.path(), {}), std::nullopt);
}

TEST(FileScanner, GzipArchivesAreUnpackedAndTheirCacheTrimmed)
{
    test::TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data / "Anna");
    writeGzip(data / "Anna/a.vcf.gz", "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\n");
    const auto before = checksums(data);

    auto files = FileScanner::scan(data);
    ASSERT_TRUE(files.has_value());
    ASSERT_EQ(files->size(), 1u);
    const DNAFileSummary& entry = files->front();
    EXPECT_TRUE(entry.name.startsWith(QStringLiteral("a.vcf.gz \u203A "))) << entry.name.toStdString();
    EXPECT_EQ(entry.archiveURL, data / "Anna/a.vcf.gz");
    EXPECT_EQ(entry.owner, QStringLiteral("Anna"));
    EXPECT_EQ(entry.relativeFolder, QStringLiteral("Anna"));
    EXPECT_NE(entry.url.parent_path(), data / "Anna");
    EXPECT_EQ(checksums(data), before);

    const fs::path cache = ArchiveExtractor::cacheFolder(data / "Anna/a.vcf.gz");
    EXPECT_TRUE(fs::exists(cache));
    fs::remove(data / "Anna/a.vcf.gz");
    files = FileScanner::scan(data);
    ASSERT_TRUE(files.has_value());
    EXPECT_TRUE(files->empty());
    EXPECT_FALSE(fs::exists(cache));
}

TEST(FileScanner, TextKindByProductAndHeader)
{
    test::TempDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string name;
        std::string text;
        DNAFileKind kind;
    };
    const std::vector<Case> cases{
        // The product named by the file wins over any header.
        {"B12345_BigY_Named_Variants_20230101.txt", autosomalHeader, DNAFileKind::yDNA},
        {"B100211_Autosomal_o37_Results_20230827.csv", "no header here\n", DNAFileKind::autosomal},
        {"plain.csv", autosomalHeader, DNAFileKind::autosomal},
        {"ystr.csv", ystrHeader, DNAFileKind::yDNA},
        {"snps.csv", "SNP Name,Test Result\nM269,+\n", DNAFileKind::yDNA},
        {"haplo.tsv", "Sample\tHaplogroup\tNotes\nA\tR1b\tx\n", DNAFileKind::yDNA},
        {"chip.txt", "# generated\n# rsid\tchromosome\tposition\tgenotype\nrs1\t1\t100\tAA\n", DNAFileKind::autosomal},
        {"comments.csv", "# only comments\n# nothing else\n", DNAFileKind::unknown},
        {"words.txt", "no header here\n", DNAFileKind::unknown},
        // A byte-order mark in front of the first line hides no header.
        {"bom-chip.txt", bom + "# generated\n# rsid\tchromosome\tposition\tgenotype\nrs1\t1\t100\tAA\n",
         DNAFileKind::autosomal},
        {"bom-snps.csv", bom + "SNP Name,Test Result\nM269,+\n", DNAFileKind::yDNA},
        {"bom-plain.csv", bom + autosomalHeader, DNAFileKind::autosomal},
        // Line breaks of any kind end the comment before the header.
        {"cr.txt", "# generated\r# rsid\tchromosome\tposition\tgenotype\rrs1\t1\t100\tAA\r", DNAFileKind::autosomal},
    };
    for (const Case& c : cases) {
        test::writeFile(dir / c.name, c.text);
        const auto s = FileScanner::summary(dir / c.name, dir.path(), {});
        ASSERT_TRUE(s.has_value()) << c.name;
        EXPECT_EQ(s->kind, c.kind) << c.name;
        EXPECT_EQ(s->explanationKey, FileScanner::textKeys(c.kind).explanation) << c.name;
    }
}
