// Raw data and sequencing files: chip tables, VCF plain and bgzipped, BED, FASTA, BAM and BAI, the file
// summary and search entries of the data folder, archives and the file preview.

#include "BamWriter.h"
#include "ChipLayouts.h"
#include "PreviewBuilder.h"
#include "Targets.h"
#include "TextSink.h"
#include "engine/bigy/BigYDatasetChecker.h"
#include "engine/comparison/GenotypeLoader.h"
#include "engine/foundation/ArchiveExtractor.h"
#include "engine/foundation/BAIIndex.h"
#include "engine/foundation/BAIIndexReader.h"
#include "engine/foundation/BAMFixtures.h"
#include "engine/foundation/BAMHeaderReader.h"
#include "engine/foundation/BAMPileup.h"
#include "engine/foundation/ContentReaders.h"
#include "engine/foundation/IntervalSet.h"
#include "engine/foundation/VCFSiteReader.h"
#include "engine/haplogroups/ChipHaplogroups.h"
#include "engine/haplogroups/YSTR.h"
#include "engine/intake/FileScanner.h"
#include "engine/privacy/SearchEntries.h"
#include "platform/files/AtomicFile.h"
#include "support/TestZip.h"

#include <fstream>

namespace fs = std::filesystem;

namespace sorvid::robustness {

QByteArray gzipOf(const QByteArray& bytes)
{
    return test::deflateBytes(bytes, 31, 6);
}

QByteArray bgzfOf(const QByteArray& bytes)
{
    return test::bgzf(bytes, 4096);
}

namespace {

QByteArray fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray::fromStdString(bytes);
}

QByteArray chipSeed(sample::ChipLayout layout)
{
    sample::TextSink out;
    sample::writeChipHeader(out, layout, {2021, 3, 14});
    const auto rules = sample::chipLayoutRules(layout);
    const char* calls[] = {"AG", "CC", "TT", "--", "GT", "AA"};
    for (int i = 0; i < 48; ++i)
        sample::writeChipRow(out, rules, 1000 + std::uint64_t(i) * 37, i < 40 ? std::to_string(1 + i % 22) : "X",
                             100'000 + std::int64_t(i) * 12'345, calls[i % 6]);
    for (int i = 0; i < 6; ++i)
        sample::writeChipRow(out, rules, 9000 + std::uint64_t(i), "Y", 2'800'000 + std::int64_t(i) * 1000,
                             sample::haploidCallText("ACGTAC"[i], rules));
    for (int i = 0; i < 6; ++i)
        sample::writeChipRow(out, rules, 7000 + std::uint64_t(i), "MT", 73 + std::int64_t(i) * 120,
                             sample::haploidCallText("GATCCA"[i], rules));
    return QByteArray::fromStdString(out.text());
}

QByteArray vcfSeed()
{
    QByteArray text = "##fileformat=VCFv4.2\n##reference=GRCh37\n##contig=<ID=1,length=249250621>\n"
                      "##INFO=<ID=DP,Number=1,Type=Integer,Description=\"Depth\">\n"
                      "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
                      "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS1\n";
    const char* gts[] = {"0/1", "1/1", "0|1", "./.", "1", "0/0"};
    for (int i = 0; i < 40; ++i) {
        const QByteArray chrom = i < 30 ? QByteArray::number(1 + i % 22) : QByteArray(i < 35 ? "chrY" : "MT");
        text += chrom + '\t' + QByteArray::number(10'000 + i * 1'013) + "\trs" + QByteArray::number(500 + i) + '\t'
              + "ACGT"[i % 4] + '\t' + (i % 7 == 0 ? QByteArray("G,TT") : QByteArray(1, "GTAC"[i % 4])) + '\t'
              + QByteArray::number(30 + i) + ".5\tPASS\tDP=" + QByteArray::number(12 + i) + ";MQ=60;AC=1\tGT:DP:AD\t"
              + gts[i % 6] + ':' + QByteArray::number(12 + i) + ":5," + QByteArray::number(7 + i) + '\n';
    }
    return text;
}

QByteArray bedSeed()
{
    QByteArray text = "track name=callable\n";
    for (int i = 0; i < 30; ++i)
        text += (i < 20 ? "chr" + QByteArray::number(1 + i % 5) : QByteArray("chrY")) + '\t'
              + QByteArray::number(1000 * i) + '\t' + QByteArray::number(1000 * i + 500 + i) + "\tregion"
              + QByteArray::number(i) + "\t0\t+\n";
    return text;
}

QByteArray fastaSeed()
{
    QByteArray text = ">Sample_mtDNA rCRS-like\n";
    const char bases[] = "GATCACAGGTCTATCACCCTATTAACCACTCACGGGAGCTCTCCATGCATTTGGTATTTT";
    for (int line = 0; line < 12; ++line)
        text += QByteArray(bases, 60) + '\n';
    text += ">HVR2\nNNNNACGTRYKM\n";
    return text;
}

// A small coordinate-sorted BAM with its index, written by the sample's writer; the BAM is returned as
// its uncompressed stream so that the damage can reach the records behind the BGZF blocks.
struct BamPair {
    QByteArray compressed;
    QByteArray stream;
    QByteArray index;
};

const BamPair& bamSeed()
{
    static const BamPair pair = [] {
        const fs::path folder = fs::temp_directory_path() / "robustness-bam-seed";
        fs::create_directories(folder);
        const fs::path bam = folder / "seed.bam";
        {
            sample::BamWriter writer(bam,
                                     "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr1\tLN:100000\n@SQ\tSN:chrY\tLN:60000\n"
                                     "@RG\tID:rg\tSM:sample\n@PG\tID:aligner\n",
                                     {{"chr1", 100000}, {"chrY", 60000}});
            for (int i = 0; i < 60; ++i) {
                sample::Alignment read;
                read.reference = i < 40 ? 0 : 1;
                read.position = 900 + (i % 40) * 7;
                read.flag = std::uint16_t(i % 5 == 0 ? 16 : (i % 11 == 0 ? 1024 : 0));
                read.mapq = std::uint8_t(i % 9 == 0 ? 5 : 60);
                read.name = "read" + std::to_string(i);
                read.cigar = i % 6 == 0 ? std::vector<std::pair<char, std::uint32_t>>{{'M', 20}, {'D', 2}, {'M', 20}}
                                        : std::vector<std::pair<char, std::uint32_t>>{{'S', 2}, {'M', 38}};
                read.bases = std::string(40, "ACGT"[i % 4]);
                read.qualities = std::string(40, char(i % 7 == 0 ? 10 : 35));
                writer.add(read);
            }
            sample::Alignment unplaced;
            unplaced.name = "unplaced";
            unplaced.flag = 4;
            unplaced.bases = "ACGT";
            unplaced.qualities = std::string(4, char(30));
            writer.add(unplaced);
            writer.close(folder / "seed.bam.bai");
        }
        BamPair out;
        const QByteArray compressed = fileBytes(bam);
        out.compressed = compressed;
        const auto inflated = PreviewBuilder::inflateMembers(
            std::string_view(compressed.constData(), std::size_t(compressed.size())), std::size_t(1) << 24);
        out.stream = inflated ? QByteArray::fromStdString(*inflated) : QByteArray();
        out.index = fileBytes(folder / "seed.bam.bai");
        std::error_code ec;
        fs::remove_all(folder, ec);
        return out;
    }();
    return pair;
}

void readContent(const fs::path& file)
{
    (void)contentReaderFor(file).read(file, noProgress, [] { return false; });
}

std::optional<DNAFileSummary> summaryOf(const fs::path& file)
{
    return FileScanner::summary(file, file.parent_path(), {});
}

void bamCompanion(const fs::path& input)
{
    writeFileAtomically(fs::path(input.string() + ".bai"), bamSeed().index);
}

void baiCompanion(const fs::path& input)
{
    fs::path bam = input;
    bam.replace_extension(); // x.bam.bai -> x.bam
    writeFileAtomically(bam, bamSeed().compressed);
}

void pileup(const fs::path& bam)
{
    for (const std::int64_t position : {900, 1000, 1100, 1300})
        (void)BAMPileup::pileup(bam, QStringLiteral("chr1"), position);
    (void)BAMPileup::pileup(bam, QStringLiteral("chrY"), 1000);
}

} // namespace

std::vector<Target> sequenceTargets()
{
    std::vector<Target> targets;
    for (const sample::ChipLayout layout : sample::allChipLayouts) {
        const std::string key = sample::chipLayoutKey(layout);
        const std::string extension = sample::chipLayoutRules(layout).quoted ? ".csv" : ".txt";
        targets.push_back({.name = "chip-" + key,
                           .fileName = "raw-" + key + extension,
                           .seed = [layout] { return chipSeed(layout); },
                           .run =
                               [](const fs::path& file) {
                                   readContent(file);
                                   (void)AutosomalComparer::load(file, true, noProgress);
                                   (void)ChipHaplogroups::readMarkers(file);
                                   if (const auto summary = summaryOf(file))
                                       (void)readSearchEntries(*summary);
                               }});
    }
    targets.push_back({.name = "vcf", .fileName = "sample.vcf", .seed = vcfSeed, .run = [](const fs::path& file) {
                           readContent(file);
                           (void)AutosomalComparer::loadVCF(file, true, noProgress);
                           (void)VCFSiteReader::read(
                               file, [](std::string_view) { return true; }, noProgress,
                               [](std::string_view, std::int64_t) { return true; });
                           if (const auto summary = summaryOf(file))
                               (void)readSearchEntries(*summary);
                       }});
    // A bgzipped VCF reaches the readers as its unpacked copy in the extraction cache.
    targets.push_back({.name = "vcf-bgzip",
                       .fileName = "sample.vcf.gz",
                       .shape = Shape::binary,
                       .wrap = bgzfOf,
                       .seed = vcfSeed,
                       .run = [](const fs::path& file) {
                           (void)summaryOf(file);
                           for (const fs::path& unpacked : ArchiveExtractor::extract(file))
                               readContent(unpacked);
                       }});
    targets.push_back({.name = "bed", .fileName = "callable.bed", .seed = bedSeed, .run = [](const fs::path& file) {
                           readContent(file);
                           (void)IntervalSet::loadBED(file);
                           (void)PreviewBuilder::bed(file, PreviewBuilder::bedBudget);
                       }});
    targets.push_back(
        {.name = "fasta", .fileName = "Sample_mtDNA.fasta", .seed = fastaSeed, .run = [](const fs::path& file) {
             readContent(file);
             (void)PreviewBuilder::fasta(file, PreviewBuilder::fastaBudget);
             if (const auto summary = summaryOf(file))
                 (void)readSearchEntries(*summary);
         }});
    // The BAM as written, with its index: the damage meets the BGZF blocks and, through the index, the
    // pileup's seeks.
    targets.push_back({.name = "bam",
                       .fileName = "sample.bam",
                       .shape = Shape::binary,
                       .seed = [] { return bamSeed().compressed; },
                       .companions = bamCompanion,
                       .run =
                           [](const fs::path& file) {
                               (void)BAMHeaderReader::read(file);
                               pileup(file);
                               (void)PreviewBuilder::bam(file);
                           }});
    // Its records damaged behind intact blocks, read without an index.
    targets.push_back({.name = "bam-records",
                       .fileName = "sample.bam",
                       .shape = Shape::binary,
                       .wrap = bgzfOf,
                       .seed = [] { return bamSeed().stream; },
                       .run =
                           [](const fs::path& file) {
                               readContent(file);
                               (void)BAMHeaderReader::read(file);
                               (void)PreviewBuilder::bam(file);
                               (void)summaryOf(file);
                           }});
    targets.push_back({.name = "bai",
                       .fileName = "sample.bam.bai",
                       .shape = Shape::binary,
                       .seed = [] { return bamSeed().index; },
                       .companions = baiCompanion,
                       .run =
                           [](const fs::path& file) {
                               (void)BAIIndex::read(file);
                               (void)BAIIndexReader::read(file);
                               fs::path bam = file;
                               pileup(bam.replace_extension());
                           }});
    targets.push_back({.name = "ystr",
                       .fileName = "ystr.csv",
                       .seed =
                           [] {
                               return QByteArray("Kit Number,Name,Haplogroup,DYS393,DYS390,DYS19,DYS391,DYS385,"
                                                 "DYS464,YCAII\n123,Paul,R-M269,13,24,14,11,11-14,15-15-17-17,19-23\n"
                                                 "456,Jan,I-M253,14,23,15,10,13-14,12-15-16-16,19-19\n");
                           },
                       .run =
                           [](const fs::path& file) {
                               (void)YSTRParser::parse(file);
                               (void)YSTRComparer::compare(file, file);
                           }});
    targets.push_back({.name = "bigy-matches",
                       .fileName = "BigY_Matches.csv",
                       .seed =
                           [] {
                               return QByteArray("Name,Match Date,Shared Variants,Non Matching Variants,"
                                                 "Known Haplogroup,Kit\nA. Smith,2020-01-02,80,3,R-FGC1,B1\n"
                                                 "B. Jones,2021-05-06,75,\"1,000\",R-L21,B2\n");
                           },
                       .run =
                           [](const fs::path& file) {
                               BigYDatasetFiles files;
                               files.matches = file;
                               (void)BigYDatasetChecker::run(files);
                           }});
    targets.push_back({.name = "bigy-named",
                       .fileName = "named.csv",
                       .seed =
                           [] {
                               return QByteArray("SNP_Name, Position,On_Haplotree,Ancestral,Derived\n"
                                                 "M269,1500,YES,G,A\nL21,1600,no,G,A\nZ1,1700,YES,C,T\n");
                           },
                       .run =
                           [](const fs::path& file) {
                               BigYDatasetFiles files;
                               files.named = file;
                               (void)BigYDatasetChecker::run(files);
                           }});
    targets.push_back({.name = "zip",
                       .fileName = "kits.zip",
                       .shape = Shape::binary,
                       .seed =
                           [] {
                               return test::makeZip({{"raw/a.txt", chipSeed(sample::ChipLayout::twentyThreeAndMe)},
                                                     {"raw/b.csv", chipSeed(sample::ChipLayout::ancestry), false}});
                           },
                       .run =
                           [](const fs::path& file) {
                               for (const fs::path& unpacked : ArchiveExtractor::extract(file))
                                   readContent(unpacked);
                           }});
    targets.push_back({.name = "preview-text",
                       .fileName = "raw-preview.txt",
                       .seed = [] { return chipSeed(sample::ChipLayout::myHeritage); },
                       .run = [](const fs::path& file) { (void)PreviewBuilder::html(file); }});
    targets.push_back({.name = "preview-gzip",
                       .fileName = "raw-preview.vcf.gz",
                       .shape = Shape::binary,
                       .wrap = gzipOf,
                       .seed = vcfSeed,
                       .run = [](const fs::path& file) { (void)PreviewBuilder::html(file); }});
    return targets;
}

} // namespace sorvid::robustness
