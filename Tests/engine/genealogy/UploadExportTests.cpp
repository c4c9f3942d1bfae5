#include "engine/comparison/GenotypeLoader.h"
#include "engine/content/Localization.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "engine/genealogy/UploadExport.h"
#include "platform/files/ChosenTarget.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::test;

namespace {

// One man's chip file: autosomes, X with single-letter calls, a pseudo-autosomal marker, Y, MT, no-calls
// in two spellings, an insertion call and a line without a position.
const char* sourceText = "# rsid\tchromosome\tposition\tgenotype\n"
                         "rs1\t1\t752566\tAG\n"
                         "rs2\t1\t776546\t--\n"
                         "rs3\t2\t10001\tcc\n"
                         "rs4\t22\t5000000\tTT\n"
                         "rs5\tX\t3000000\tA\n"
                         "rs6\tXY\t2500000\tCT\n"
                         "rs7\tY\t2655180\tG\n"
                         "rs8\tMT\t7028\tT\n"
                         "rs9\t3\t60000\t00\n"
                         "i10\t4\t70000\tDI\n"
                         "rs11\t5\t\tAG\n";

DNAFileSummary chipFile(const std::filesystem::path& path, std::optional<QString> build = {})
{
    DNAFileSummary file;
    file.url = path;
    file.id = path;
    file.name = QString::fromStdString(path.filename().string());
    file.kind = DNAFileKind::autosomal;
    file.provenance.referenceBuild = std::move(build);
    return file;
}

std::vector<std::string> lines(const QByteArray& bytes)
{
    std::vector<std::string> out;
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            out.push_back(line.toStdString());
    return out;
}

} // namespace

TEST(UploadExport, WritesEachLayoutAndOurReadersReadTheSameGenotypesBack)
{
    TempDir dir;
    writeFile(dir / "source.txt", sourceText);
    const AutosomalComparer::Genotypes original = AutosomalComparer::load(dir / "source.txt", true, {});
    ASSERT_EQ(original.count, 3);

    struct Case {
        UploadFormat format;
        std::vector<std::string> body; // after the comment lines
    };
    const Case cases[] = {
        {UploadFormat::twentyThreeAndMe,
         {"rs1\t1\t752566\tAG", "rs2\t1\t776546\t--", "rs3\t2\t10001\tCC", "rs4\t22\t5000000\tTT", "rs5\tX\t3000000\tA",
          "rs6\tX\t2500000\tCT", "rs7\tY\t2655180\tG", "rs8\tMT\t7028\tT", "rs9\t3\t60000\t--", "i10\t4\t70000\tDI"}},
        {UploadFormat::ancestry,
         {"rsid\tchromosome\tposition\tallele1\tallele2", "rs1\t1\t752566\tA\tG", "rs2\t1\t776546\t0\t0",
          "rs3\t2\t10001\tC\tC", "rs4\t22\t5000000\tT\tT", "rs5\t23\t3000000\tA\tA", "rs6\t25\t2500000\tC\tT",
          "rs7\t24\t2655180\tG\tG", "rs8\t26\t7028\tT\tT", "rs9\t3\t60000\t0\t0", "i10\t4\t70000\tD\tI"}},
        {UploadFormat::ftdna,
         {"RSID,CHROMOSOME,POSITION,RESULT", "\"rs1\",\"1\",\"752566\",\"AG\"", "\"rs2\",\"1\",\"776546\",\"--\"",
          "\"rs3\",\"2\",\"10001\",\"CC\"", "\"rs4\",\"22\",\"5000000\",\"TT\"", "\"rs5\",\"X\",\"3000000\",\"AA\"",
          "\"rs6\",\"X\",\"2500000\",\"CT\"", "\"rs7\",\"Y\",\"2655180\",\"GG\"", "\"rs8\",\"MT\",\"7028\",\"TT\"",
          "\"rs9\",\"3\",\"60000\",\"--\"", "\"i10\",\"4\",\"70000\",\"DI\""}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path target =
            dir / suggestedFileName(chipFile(dir / "source.txt"), c.format).toStdString();
        const UploadExport::Result result = UploadExport::write(chipFile(dir / "source.txt"), c.format, target);
        EXPECT_EQ(result.written, 10);
        EXPECT_EQ(result.noCalls, 2);
        EXPECT_EQ(result.skipped, 1);
        EXPECT_EQ(lines(readFile(target)), c.body) << rawValue(c.format).toStdString();

        const AutosomalComparer::Genotypes back = AutosomalComparer::load(target, true, {});
        EXPECT_EQ(back.byPosition, original.byPosition) << rawValue(c.format).toStdString();
        EXPECT_EQ(back.count, original.count);
        EXPECT_EQ(back.xCount, original.xCount);
        // The chip reader sees the same markers, Y and MT included, and the same no-calls.
        const LoadedContent content = CSVGenotypeParser().read(target, {}, {});
        EXPECT_EQ(content.summary().totalRecords, 10);
        EXPECT_EQ(content.summary().noCallCount, 2);
    }
    EXPECT_EQ(readFile(dir / "source.txt"), QByteArray(sourceText));
}

TEST(UploadExport, RefusesAnotherBuildAndLeavesTheTargetAlone)
{
    TempDir dir;
    writeFile(dir / "source.txt", sourceText);
    writeFile(dir / "old.txt", "keep");
    for (const char* label : {"GRCh38 (hg38)", "Build 36", "T2T-CHM13"}) {
        EXPECT_EQ(failureOf([&] {
                      UploadExport::write(chipFile(dir / "source.txt", QString::fromLatin1(label)),
                                          UploadFormat::ancestry, dir / "old.txt");
                  }),
                  UploadExport::wrongBuildMessage())
            << label;
    }
    EXPECT_EQ(readFile(dir / "old.txt"), QByteArray("keep"));
    EXPECT_TRUE(UploadExport::acceptsBuild(chipFile(dir / "source.txt", QStringLiteral("GRCh37 (hg19)"))));
    EXPECT_TRUE(UploadExport::acceptsBuild(chipFile(dir / "source.txt")));
}

TEST(UploadExport, NeverWritesOverTheSourceWhateverThePathSays)
{
    TempDir dir;
    writeFile(dir / "kits" / "source.txt", sourceText);
    std::filesystem::create_symlink(dir / "kits" / "source.txt", dir / "link.txt");
    std::filesystem::create_directory_symlink(dir / "kits", dir / "folder");
    const DNAFileSummary file = chipFile(dir / "kits" / "source.txt");
    for (const std::filesystem::path& target :
         {dir / "kits" / "source.txt", dir / "link.txt", dir / "kits" / ".." / "kits" / "source.txt",
          dir / "folder" / "source.txt", dir / "kits" / "." / "source.txt"}) {
        EXPECT_EQ(failureOf([&] { UploadExport::write(file, UploadFormat::twentyThreeAndMe, target); }),
                  UploadExport::sameFileMessage())
            << target;
    }
    EXPECT_EQ(readFile(dir / "kits" / "source.txt"), QByteArray(sourceText));
    EXPECT_FALSE(UploadExport::isSameFile(dir / "kits" / "source.txt", dir / "kits" / "source-ftdna.csv"));
}

TEST(UploadExport, NeverWritesIntoTheDataFolder)
{
    TempDir dir;
    writeFile(dir / "data" / "anna" / "source.txt", sourceText);
    writeFile(dir / "data" / "ben" / "ben.txt", "ben's kit");
    ChosenTarget::setDataFolder(dir / "data");
    const DNAFileSummary file = chipFile(dir / "data" / "anna" / "source.txt");
    EXPECT_EQ(failureOf([&] { UploadExport::write(file, UploadFormat::ftdna, dir / "data" / "ben" / "ben.txt"); }),
              ChosenTarget::insideDataFolderMessage());
    EXPECT_EQ(readFile(dir / "data" / "ben" / "ben.txt"), "ben's kit");
    UploadExport::write(file, UploadFormat::ftdna, dir / "ben.csv");
    EXPECT_TRUE(std::filesystem::exists(dir / "ben.csv"));
    ChosenTarget::setDataFolder(std::nullopt);
}

TEST(UploadExport, AFileWithoutMarkersWritesNothing)
{
    TempDir dir;
    writeFile(dir / "notes.txt", "just some words\nand more\n");
    EXPECT_EQ(
        failureOf([&] { UploadExport::write(chipFile(dir / "notes.txt"), UploadFormat::ftdna, dir / "out.csv"); }),
        t("upload.error.noMarkers"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.csv"));
}
