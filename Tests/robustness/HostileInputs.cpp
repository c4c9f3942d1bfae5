#include "HostileInputs.h"

#include "ReferencePackages.h"
#include "SorvidSupport/CodeSignature.h"
#include "engine/bigy/BigYMatchParser.h"
#include "engine/comparison/GenotypeLoader.h"
#include "engine/comparison/VariantSetComparison.h"
#include "engine/coordinates/CoordinatesFixtures.h"
#include "engine/coordinates/CytobandStore.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/coordinates/LiftOverStore.h"
#include "engine/foundation/ArchiveExtractor.h"
#include "engine/foundation/ArchiveSteps.h"
#include "engine/foundation/BAMHeaderReader.h"
#include "engine/foundation/BEDParser.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "engine/foundation/FASTAParser.h"
#include "engine/foundation/IntervalSet.h"
#include "engine/foundation/SimpleCSV.h"
#include "engine/foundation/VCFParser.h"
#include "engine/genealogy/GedcomStore.h"
#include "engine/genealogy/GedcomTree.h"
#include "engine/haplogroups/AncientDNACatalog.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/AncientFixtures.h"
#include "engine/haplogroups/ChipHaplogroups.h"
#include "engine/haplogroups/FTDNATreeStore.h"
#include "engine/haplogroups/YBrowseFixtures.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "engine/haplogroups/YSTR.h"
#include "engine/haplogroups/YTreeFixtures.h"
#include "engine/haplogroups/YTreeStore.h"
#include "engine/intake/FileScanner.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/painter/PainterStore.h"
#include "engine/painter/SegmentImport.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/Error.h"
#include "state/bigy/MatchNotesStore.h"
#include "state/genealogy/PersonProfileStore.h"
#include "support/TestDeflate.h"
#include "support/TestZip.h"

#include <QFile>

#include <sys/resource.h>
#include <zlib.h>

#include <chrono>
#include <ostream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace sorvid::robustness {

namespace {

QByteArray gzipMember(const QByteArray& data)
{
    return test::deflateBytes(data, 31, Z_BEST_COMPRESSION);
}

/// count gzip members of one MiB of line each, after a member of head: count MiB of output from some
/// count KB of file.
QByteArray gzipBomb(const QByteArray& head, const QByteArray& line, int count)
{
    const QByteArray member = gzipMember(line.repeated((1 << 20) / line.size()));
    QByteArray bytes = gzipMember(head);
    for (int i = 0; i < count; ++i)
        bytes += member;
    return bytes;
}

/// A raw deflate stream of head and then count copies of chunk, made without holding what it inflates to:
/// each is compressed on its own up to a full flush, after which nothing refers back, so that the
/// compressed chunk may be repeated. Sets crc to the checksum of the whole.
QByteArray repeatedDeflate(const QByteArray& head, const QByteArray& chunk, int count, std::uint32_t& crc)
{
    const auto flushed = [](const QByteArray& data) {
        return test::deflateBytes(data, -15, Z_BEST_COMPRESSION, Z_FULL_FLUSH);
    };
    const QByteArray packedChunk = flushed(chunk);
    QByteArray packed = flushed(head);
    crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(head.constData()), uInt(head.size())));
    const uLong chunkCrc = crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()));
    packed.reserve(packed.size() + packedChunk.size() * count + 2);
    for (int i = 0; i < count; ++i) {
        packed += packedChunk;
        crc = std::uint32_t(crc32_combine(crc, chunkCrc, z_off_t(chunk.size())));
    }
    return packed + QByteArray("\x03\x00", 2); // an empty last block
}

void write(const fs::path& file, const QByteArray& bytes)
{
    writeFileAtomically(file, bytes);
}

QByteArray readAll(const fs::path& file)
{
    return readWholeFile(file, std::int64_t(1) << 30).value_or(QByteArray());
}

[[noreturn]] void wrong(const std::string& what)
{
    throw std::runtime_error(what);
}

/// Text that compresses only some tenfold, so that it passes the inflation ratio.
QByteArray chipLines(int count, std::uint32_t seed)
{
    QByteArray text;
    std::uint32_t state = seed * 2654435761u + 1;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        text += "rs" + QByteArray::number(state % 100000000u) + "\t" + QByteArray::number(1 + state % 22) + "\t"
              + QByteArray::number(state >> 8) + "\t" + "ACGT"[state >> 30] + "ACGT"[(state >> 28) & 3] + "\n";
    }
    return text;
}

// ---- The scan --------------------------------------------------------------------------------------------

/// zip (as test::makeZip writes it, ending in a plain end record without comment) with a ZIP64 end record
/// that announces 5 entries and a directory of 200 bytes, and a plain end record that refers to it for
/// every figure but where the directory begins: the ZIP reader walks the whole directory all the same.
QByteArray withLyingZip64End(const QByteArray& zip)
{
    const auto u16 = [](std::uint64_t v) {
        const char bytes[2] = {char(v), char(v >> 8)};
        return QByteArray(bytes, 2);
    };
    const auto u32 = [&](std::uint64_t v) { return u16(v & 0xffff) + u16(v >> 16); };
    const auto u64 = [&](std::uint64_t v) { return u32(v & 0xffffffff) + u32(v >> 32); };
    const QByteArray end = zip.right(22);
    const auto field = [&](int at) {
        return std::uint32_t(std::uint8_t(end[at])) | std::uint32_t(std::uint8_t(end[at + 1])) << 8
             | std::uint32_t(std::uint8_t(end[at + 2])) << 16 | std::uint32_t(std::uint8_t(end[at + 3])) << 24;
    };
    const std::uint32_t directoryAt = field(16);
    QByteArray out = zip.chopped(22);
    const std::uint64_t recordAt = std::uint64_t(out.size());
    out += "PK\x06\x06" + u64(44) + u16(45) + u16(45) + u32(0) + u32(0) + u64(5) + u64(5) + u64(200) + u64(directoryAt);
    out += "PK\x06\x07" + u32(0) + u64(recordAt) + u32(1);
    return out + "PK\x05\x06" + u16(0) + u16(0) + u16(0xffff) + u16(0xffff) + u32(0xffffffff) + u32(directoryAt)
         + u16(0);
}

/// "name: detail" of every listed entry, one a line.
std::string listing(const std::vector<DNAFileSummary>& files)
{
    std::string text;
    for (const DNAFileSummary& file : files)
        text += (file.name + QStringLiteral(": ") + file.detail + QStringLiteral(" [") + file.explanationKey
                 + QStringLiteral("]\n"))
                    .toStdString();
    return text;
}

std::vector<DNAFileSummary> scanned(const fs::path& folder,
                                    std::int64_t budget = ArchiveExtractor::largestScanUnpackedBytes)
{
    const auto files = FileScanner::scan(folder / "data", budget);
    if (!files)
        wrong("the data folder could not be scanned");
    return *files;
}

/// The scan lists the one archive with reason among its details, and a second scan says the same without
/// unpacking anything: only the note of the refusal stands in the cache.
std::string refusedTwice(const fs::path& folder, const std::string& reason)
{
    const std::string first = listing(scanned(folder));
    if (first.find(reason) == std::string::npos || first.find("[archive.failed]") == std::string::npos)
        wrong("no refusal \"" + reason + "\" in the list:\n" + first);
    const auto started = std::chrono::steady_clock::now();
    const std::string second = listing(scanned(folder));
    if (second != first)
        wrong("the second scan lists otherwise:\n" + second);
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(2))
        wrong("the second scan read the refused archive again");
    std::error_code ec;
    for (fs::recursive_directory_iterator it(ArchiveExtractor::cacheRoot(), ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file() && it->path().filename() != ArchiveExtractor::failedMarker)
            wrong("unpacked data stays in the cache: " + it->path().string());
    return first;
}

std::vector<HostileCase> scanCases()
{
    std::vector<HostileCase> cases;
    cases.push_back({.name = "scan-gzip-bomb",
                     .attack = "a kit.txt.gz of 200 KB that inflates to 200 MiB (the one found: 21 MB to 21 GiB)",
                     .write =
                         [](const fs::path& folder) {
                             fs::create_directories(folder / "data" / "Anna");
                             write(folder / "data" / "Anna" / "kit.txt.gz",
                                   gzipBomb("# rsid\tchromosome\tposition\tgenotype\n", "rs1\t1\t1\tAA\n", 200));
                         },
                     .run = [](const fs::path& folder) { return refusedTwice(folder, "times its own size"); },
                     .refused = false});
    cases.push_back({.name = "scan-zip-entries",
                     .attack = "a ZIP of 12,000 empty entries (the ones found: 120,000 and 600,000)",
                     .write =
                         [](const fs::path& folder) {
                             fs::create_directories(folder / "data");
                             std::vector<test::ZipFixtureEntry> entries;
                             for (int i = 0; i < 12'000; ++i)
                                 entries.push_back({"k" + std::to_string(i) + ".txt", {}, false});
                             write(folder / "data" / "many.zip", test::makeZip(entries));
                         },
                     .run = [](const fs::path& folder) { return refusedTwice(folder, "more than 10000 entries"); },
                     .refused = false});
    cases.push_back(
        {.name = "scan-zip-lying-directory",
         .attack = "a ZIP of 12,000 entries, the first one unsafe, whose ZIP64 end record announces 5 and 200 "
                   "bytes, unpacked with a bound of 100 entries (before: the whole directory read for it, 3 million "
                   "entries in 9 seconds and 481 MiB)",
         .write =
             [](const fs::path& folder) {
                 std::vector<test::ZipFixtureEntry> entries{{"../outside.txt", "x", false}};
                 for (int i = 1; i < 12'000; ++i)
                     entries.push_back({"k" + std::to_string(i) + ".txt", {}, false});
                 write(folder / "many.zip", withLyingZip64End(test::makeZip(entries)));
             },
         .run =
             [](const fs::path& folder) {
                 // The directory's span, not the records' figures, is weighed before the ZIP reader walks it.
                 try {
                     ArchiveExtractor::extract(folder / "many.zip", {.largestEntries = 100}, nullptr);
                 } catch (const Error& error) {
                     if (!error.description().contains(QLatin1String("larger than 100 entries may take")))
                         wrong("refused for another reason: " + error.description().toStdString());
                     throw;
                 }
                 return std::string("unpacked");
             }});
    cases.push_back(
        {.name = "scan-zip-long-name",
         .attack = "a ZIP whose one entry has a name part of 300 bytes (before: a write error naming the cache, and "
                   "the archive read again at every scan: 5.8 seconds for one of 540 MB)",
         .write =
             [](const fs::path& folder) {
                 fs::create_directories(folder / "data");
                 write(folder / "data" / "kit.zip",
                       test::makeZip({{"kit/" + std::string(300, 'a') + ".txt", chipLines(10, 3)}}));
             },
         .run = [](const fs::path& folder) { return refusedTwice(folder, "name is too long to unpack"); },
         .refused = false});
    cases.push_back({.name = "scan-budget",
                     .attack = "three archives of 3 MiB each, with a budget of 7 MiB for the scan",
                     .write =
                         [](const fs::path& folder) {
                             fs::create_directories(folder / "data");
                             for (std::uint32_t i = 1; i <= 3; ++i)
                                 write(folder / "data" / ("kit" + std::to_string(i) + ".txt.gz"),
                                       gzipMember(chipLines(110'000, i)));
                         },
                     .run =
                         [](const fs::path& folder) {
                             // The third does not fit this scan; the next scan, which unpacks nothing else, takes it.
                             constexpr std::int64_t budget = 7 << 20;
                             const std::string first = listing(scanned(folder, budget));
                             if (first.find("left packed for now") == std::string::npos
                                 || first.find("kit1.txt.gz \u203A kit1.txt") == std::string::npos)
                                 wrong("the budget did not hold:\n" + first);
                             const std::string second = listing(scanned(folder, budget));
                             if (second.find("left packed") != std::string::npos
                                 || second.find("kit3.txt.gz \u203A kit3.txt") == std::string::npos)
                                 wrong("the spent budget was remembered as a refusal:\n" + second);
                             return first + second;
                         },
                     .refused = false});
    cases.push_back(
        {.name = "scan-nothing-readable",
         .attack = "a ZIP holding only archives, and kit.bam.gz, kit.zip.gz, kit.txt.gz.gz beside it",
         .write =
             [](const fs::path& folder) {
                 fs::create_directories(folder / "data");
                 const QByteArray inner = test::makeZip({{"genome.txt", chipLines(10, 1)}});
                 write(folder / "data" / "only-archives.zip",
                       test::makeZip({{"inner.zip", inner}, {"k.vcf.gz", gzipMember("##fileformat=VCFv4.2\n")}}));
                 write(folder / "data" / "kit.bam.gz", gzipMember("BAM\1"));
                 write(folder / "data" / "kit.zip.gz", gzipMember(inner));
                 write(folder / "data" / "kit.txt.gz.gz", gzipMember(gzipMember(chipLines(10, 2))));
             },
         .run =
             [](const fs::path& folder) {
                 const std::vector<DNAFileSummary> files = scanned(folder);
                 const std::string text = listing(files);
                 if (files.size() != 4 || text.find("it holds 2 archives") == std::string::npos)
                     wrong("not every packed file is listed with its reason:\n" + text);
                 for (const DNAFileSummary& file : files)
                     if (file.explanationKey != QLatin1String("archive.nothingReadable"))
                         wrong("listed without its reason:\n" + text);
                 return text;
             },
         .refused = false});
    return cases;
}

// ---- Family trees ----------------------------------------------------------------------------------------

const QByteArray grampsHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<database xmlns=\"http://gramps-project.org/xml/1.7.1/\">\n";

std::string treeOutcome(const fs::path& file, const TreeLimits& limits)
{
    const GedcomTree tree = GedcomTree::load(file, limits);
    return std::to_string(tree.individuals.size()) + " individuals, " + std::to_string(tree.families.size())
         + " families";
}

std::vector<HostileCase> treeCases()
{
    std::vector<HostileCase> cases;
    cases.push_back({.name = "gramps-gzip-bomb",
                     .attack = "a .gramps of 24 KB inflating to 24 MiB, read with a bound of 16 MiB (the one found: "
                               "1 MB to 1 GiB and more, against the bound of 512 MiB)",
                     .write =
                         [](const fs::path& folder) {
                             write(folder / "tree.gramps",
                                   gzipBomb(grampsHead + "<people>", "<person><gender>M</gender></person>\n", 24));
                         },
                     .run =
                         [](const fs::path& folder) {
                             return treeOutcome(folder / "tree.gramps", {.largestInflatedBytes = 16 << 20});
                         }});
    cases.push_back({.name = "gramps-deep-nesting",
                     .attack = "a .gramps of 1,000,000 nested elements (the one found: 16 million)",
                     .write =
                         [](const fs::path& folder) {
                             write(folder / "tree.gramps",
                                   gzipMember(grampsHead + QByteArray("<a>").repeated(1'000'000)
                                              + QByteArray("</a>").repeated(1'000'000) + "</database>\n"));
                         },
                     .run = [](const fs::path& folder) { return treeOutcome(folder / "tree.gramps", {}); }});
    cases.push_back(
        {.name = "gramps-many-elements",
         .attack = "a .gramps of 200,000 elements side by side, read with a bound of 100,000",
         .write =
             [](const fs::path& folder) {
                 write(folder / "tree.gramps",
                       gzipMember(grampsHead + QByteArray("<a/>").repeated(200'000) + "</database>\n"));
             },
         .run =
             [](const fs::path& folder) { return treeOutcome(folder / "tree.gramps", {.largestElements = 100'000}); }});
    cases.push_back(
        {.name = "gramps-many-people",
         .attack = "a .gramps of 60,000 people, read with a bound of 50,000 entries",
         .write =
             [](const fs::path& folder) {
                 QByteArray people = grampsHead + "<people>";
                 for (int i = 0; i < 60'000; ++i)
                     people += "<person handle=\"I" + QByteArray::number(i) + "\"><childof hlink=\"F1\"/></person>";
                 write(folder / "tree.gramps", gzipMember(people + "</people></database>\n"));
             },
         .run =
             [](const fs::path& folder) { return treeOutcome(folder / "tree.gramps", {.largestEntries = 50'000}); }});
    cases.push_back({.name = "gramps-long-text",
                     .attack = "a .gramps of 400 KB holding one run of 400 MiB of blanks, below the bound of the "
                               "inflated file (the one found: past 1 GiB)",
                     .write =
                         [](const fs::path& folder) {
                             write(folder / "tree.gramps",
                                   gzipBomb(grampsHead + "<people>", " ", 400) + gzipMember("</people></database>\n"));
                         },
                     .run = [](const fs::path& folder) { return treeOutcome(folder / "tree.gramps", {}); },
                     .largestPeakMiB = 256});
    cases.push_back(
        {.name = "gedcom-many-records",
         .attack = "a GEDCOM file of 30,000 people with a link each, read with a bound of 50,000 entries",
         .write =
             [](const fs::path& folder) {
                 QByteArray text = "0 HEAD\n";
                 for (int i = 0; i < 30'000; ++i)
                     text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME A /B/\n1 FAMC @F1@\n";
                 write(folder / "tree.ged", text + "0 TRLR\n");
             },
         .run = [](const fs::path& folder) { return treeOutcome(folder / "tree.ged", {.largestEntries = 50'000}); }});
    return cases;
}

// ---- Tables and lines ------------------------------------------------------------------------------------

/// header and then lines of line up to bytes in all: 60 MB of ",,\n" are 20 million rows of 3 cells.
QByteArray tableOf(const QByteArray& header, const QByteArray& line, qsizetype bytes = 60'000'000)
{
    return header + line.repeated((bytes - header.size()) / line.size());
}

std::vector<HostileCase> tableCases()
{
    std::vector<HostileCase> cases;
    cases.push_back(
        {.name = "ystr-empty-cells",
         .attack = "a Y-STR table of 60 MB of \",,\" lines: three cells in three bytes (the one found: "
                   "3.1 GB, then out of memory)",
         .write = [](const fs::path& folder) { write(folder / "ystr.csv", tableOf("Name,DYS393,DYS390\n", ",,\n")); },
         .run =
             [](const fs::path& folder) {
                 return std::to_string(YSTRParser::parse(folder / "ystr.csv").size()) + " profiles";
             }});
    cases.push_back({.name = "bigy-match-variants",
                     .attack = "a Big Y match list of one match whose non-matching variants are one cell of 30 "
                               "million names of one letter",
                     .write =
                         [](const fs::path& folder) {
                             write(folder / "matches.csv", "Full_Name,Haplogroup,Non_Matching_Known_SNPs\nA,R1b,\""
                                                               + QByteArray("a,").repeated(30'000'000) + "\"\n");
                         },
                     .run =
                         [](const fs::path& folder) {
                             const SimpleTable table = BigYDatasetChecker::simpleCSV(folder / "matches.csv");
                             return std::to_string(BigYDatasetChecker::parseMatches(table.header, table.rows).size())
                                  + " matches";
                         }});
    cases.push_back(
        {.name = "ysnp-equivalent-names",
         .attack = "a Y-SNP list of one row naming 30 million equivalents of one letter",
         .write =
             [](const fs::path& folder) {
                 write(folder / "snps.csv", "Name,Result\n" + QByteArray("a/").repeated(30'000'000) + ",Positive\n");
             },
         .run =
             [](const fs::path& folder) {
                 return std::to_string(YHaplogroupClassifier::snpStates(folder / "snps.csv").size()) + " names";
             }});
    cases.push_back(
        {.name = "segments-empty-cells",
         .attack = "a segment list of 60 MB of \",,,\" lines for the chromosome painter",
         .write =
             [](const fs::path& folder) {
                 write(folder / "segments.csv", tableOf("Name,Chromosome,Start,End\n", ",,,\n"));
             },
         .run =
             [](const fs::path& folder) {
                 return std::to_string(ChromosomePainter::readDelimited(folder / "segments.csv").rows.size()) + " rows";
             }});
    cases.push_back({.name = "table-many-rows",
                     .attack = "a text table of 60 MB of \"1,,\" lines, shown as a generic table",
                     .write = [](const fs::path& folder) { write(folder / "table.csv", tableOf("a,b,c\n", "1,,\n")); },
                     .run =
                         [](const fs::path& folder) {
                             const LoadedContent content = CSVGenotypeParser().read(folder / "table.csv", {}, {});
                             return std::to_string(content.summary().totalRecords) + " rows";
                         }});
    cases.push_back(
        {.name = "chip-empty-fields",
         .attack = "a chip file of 60 MB of \",,,\" lines, which name no marker (the ones found: records of "
                   "chromosome \"Unknown\")",
         .write =
             [](const fs::path& folder) {
                 write(folder / "chip.csv", tableOf("RSID,CHROMOSOME,POSITION,RESULT\nrs1,1,100,AG\n", ",,,\n"));
             },
         .run =
             [](const fs::path& folder) {
                 const LoadedContent content = CSVGenotypeParser().read(folder / "chip.csv", {}, {});
                 const DatasetSummary& summary = content.summary();
                 std::string text = std::to_string(summary.totalRecords) + " records";
                 for (const auto& [chromosome, count] : summary.chromosomeCounts)
                     text += ", " + std::to_string(count) + " on " + chromosome.toStdString();
                 for (const auto& [label, value] : summary.headerAttributes)
                     if (label == QLatin1String("Skipped malformed lines"))
                         text += ", " + value.toStdString() + " damaged lines";
                 if (summary.totalRecords != 1 || text.find("damaged lines") == std::string::npos)
                     wrong("lines without a field are taken for records: " + text);
                 return text;
             },
         .refused = false});
    cases.push_back(
        {.name = "vcf-spelled-per-file",
         .attack = "a VCF of 60 MB whose every line spells a REF of 64 bases 64 times, each line under its own bound",
         .write =
             [](const fs::path& folder) {
                 QByteArray call = "0";
                 for (int i = 1; i < 64; ++i)
                     call += "/0";
                 const QByteArray line = "\t.\t" + QByteArray(64, 'A') + "\tG\t50\tPASS\t.\tGT\t" + call + "\n";
                 QByteArray text = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS1\n";
                 for (int position = 1; text.size() < 60'000'000; ++position)
                     text += "1\t" + QByteArray::number(position) + line;
                 write(folder / "calls.vcf", text);
             },
         .run =
             [](const fs::path& folder) {
                 const LoadedContent content = VCFParser().read(folder / "calls.vcf", {}, {});
                 return std::to_string(content.summary().totalRecords) + " records";
             }});
    cases.push_back({.name = "bam-many-references",
                     .attack = "a BAM of 170 KB whose header lists 7 million references of one-byte names, read as its "
                               "BGZF blocks inflate (before: the list walked again at every block, 26 seconds)",
                     .write =
                         [](const fs::path& folder) {
                             constexpr int references = 7'000'000;
                             const auto u32 = [](std::uint32_t v) {
                                 const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
                                 return QByteArray(bytes, 4);
                             };
                             const QByteArray header = "BAM\1" + u32(0) + u32(references)
                                                     + (u32(1) + QByteArray(1, '\0') + u32(100)).repeated(references);
                             QByteArray file;
                             for (qsizetype at = 0; at < header.size(); at += 60'000)
                                 file += gzipMember(header.mid(at, 60'000));
                             write(folder / "many.bam", file);
                         },
                     .run =
                         [](const fs::path& folder) {
                             return std::to_string(BAMHeaderReader::read(folder / "many.bam").references.size())
                                  + " references";
                         },
                     .refused = false,
                     .largestSeconds = 8});
    return cases;
}

// ---- Records of one file ---------------------------------------------------------------------------------

/// count VCF lines of one sample's call, at scattered positions and names, so that a gzip of them inflates
/// some tenfold and passes the inflation ratio.
QByteArray vcfLines(int count)
{
    QByteArray text = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS1\n";
    std::uint32_t state = 7;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        text += QByteArray::number(1 + state % 22) + "\t" + QByteArray::number(state >> 4) + "\trs"
              + QByteArray::number(state % 100000000u) + "\t" + "ACGT"[state >> 30] + "\t" + "ACGT"[(state >> 28) & 3]
              + "\t.\t.\t.\tGT\t0/1\n";
    }
    return text;
}

/// The one file that comes out of the archive.
fs::path unpackedFile(const fs::path& archive)
{
    const std::vector<fs::path> unpacked = ArchiveExtractor::extract(archive);
    if (unpacked.size() != 1)
        wrong("the archive did not unpack to one file");
    return unpacked.front();
}

/// The records of the one file that comes out of the archive, read by reader.
std::string unpackedRecords(const fs::path& archive, const DNAContentReader& reader)
{
    return std::to_string(reader.read(unpackedFile(archive), {}, {}).summary().totalRecords) + " records";
}

std::vector<HostileCase> recordCases()
{
    std::vector<HostileCase> cases;
    cases.push_back(
        {.name = "bed-many-regions",
         .attack = "a BED of 30 MB of \"1\\t0\\t1\" lines, 5 million regions (before: 1.79 GB, 8.75 s)",
         .write =
             [](const fs::path& folder) { write(folder / "regions.bed", QByteArray("1\t0\t1\n").repeated(5'000'000)); },
         .run =
             [](const fs::path& folder) {
                 return std::to_string(BEDParser().read(folder / "regions.bed", {}, {}).summary().totalRecords)
                      + " regions";
             }});
    cases.push_back(
        {.name = "chip-tiny-records",
         .attack = "a kit.txt of 163 MB of \"rs1\\t1\\t1\\tAA\" lines, 14.9 million records, what some 2 MB of gzip "
                   "inflate to (before, with a bound of 60 million records: all kept, 886 MiB, 4.2 s; the 60 million "
                   "that tiny lines from some 7 MB of gzip reach would keep 3.4 GB)",
         .write =
             [](const fs::path& folder) {
                 // Written a MiB at a time: the case's peak is the reader's.
                 QFile file(QString::fromStdString((folder / "kit.txt").string()));
                 if (!file.open(QIODevice::WriteOnly))
                     wrong("cannot write the kit");
                 file.write("# rsid\tchromosome\tposition\tgenotype\n");
                 const QByteArray mebibyte = QByteArray("rs1\t1\t1\tAA\n").repeated((1 << 20) / 12);
                 for (int i = 0; i < 170; ++i)
                     file.write(mebibyte);
             },
         .run =
             [](const fs::path& folder) {
                 return std::to_string(CSVGenotypeParser().read(folder / "kit.txt", {}, {}).summary().totalRecords)
                      + " records";
             },
         .largestPeakMiB = 900});
    cases.push_back({.name = "chip-gzip-records",
                     .attack = "a kit.txt.gz of 1.2 million chip records, read with a bound of 64 MiB kept (the "
                               "application's is 768 MiB)",
                     .write =
                         [](const fs::path& folder) {
                             write(folder / "kit.txt.gz",
                                   gzipMember("# rsid\tchromosome\tposition\tgenotype\n" + chipLines(1'200'000, 3)));
                         },
                     .run =
                         [](const fs::path& folder) {
                             return unpackedRecords(folder / "kit.txt.gz", CSVGenotypeParser(std::size_t(64) << 20));
                         }});
    cases.push_back(
        {.name = "vcf-gzip-records",
         .attack = "a calls.vcf.gz of 1.2 million sites, read with a bound of 64 MiB kept (the "
                   "application's is 768 MiB)",
         .write = [](const fs::path& folder) { write(folder / "calls.vcf.gz", gzipMember(vcfLines(1'200'000))); },
         .run =
             [](const fs::path& folder) {
                 return unpackedRecords(folder / "calls.vcf.gz", VCFParser(std::size_t(64) << 20));
             }});
    cases.push_back(
        {.name = "chip-gzip-genotypes",
         .attack = "a kit.txt.gz of 1.2 million chip records loaded for a comparison with names, under a bound of 16 "
                   "MiB of kept calls and names (the application's is 384 MiB; before: 700 MB of one tiny line "
                   "repeated, 64 million calls, compared with itself took 2.77 GB and 15.9 s)",
         .write =
             [](const fs::path& folder) {
                 write(folder / "kit.txt.gz",
                       gzipMember("# rsid\tchromosome\tposition\tgenotype\n" + chipLines(1'200'000, 5)));
             },
         .run =
             [](const fs::path& folder) {
                 const auto loaded = AutosomalComparer::load(unpackedFile(folder / "kit.txt.gz"), true, {}, 16 << 20);
                 return std::to_string(loaded.count) + " markers";
             }});
    cases.push_back(
        {.name = "chip-gzip-y-calls",
         .attack = "a kit.txt.gz of 1.2 million chip records on Y, read for the haplogroups under a bound of 1 "
                   "million Y calls (the application's; before: 700 MB of tiny Y lines, 47.5 million calls, took "
                   "2.99 GB and 24 s)",
         .write =
             [](const fs::path& folder) {
                 QByteArray text = "rsid\tchromosome\tposition\tgenotype\n";
                 for (int i = 1; i <= 1'200'000; ++i)
                     text += "rs" + QByteArray::number(i) + "\tY\t" + QByteArray::number(i * 7) + "\tA\n";
                 write(folder / "kit.txt.gz", gzipMember(text));
             },
         .run =
             [](const fs::path& folder) {
                 return std::to_string(ChipHaplogroups::readMarkers(unpackedFile(folder / "kit.txt.gz")).y.size())
                      + " Y calls";
             }});
    cases.push_back(
        {.name = "fasta-tiny-records",
         .attack = "a FASTA of 10 MB, 2.5 million records of \">\" and one base (before: 744 MB, 2.3 s)",
         .write = [](const fs::path& folder) { write(folder / "tiny.fa", QByteArray(">\nA\n").repeated(2'500'000)); },
         .run =
             [](const fs::path& folder) {
                 return std::to_string(FASTAParser().read(folder / "tiny.fa", {}, {}).summary().totalRecords)
                      + " records";
             },
         .largestPeakMiB = 512});
    cases.push_back({.name = "bed-interval-names",
                     .attack = "a BED of 2.5 million regions on as many chromosome names, loaded as a region set "
                               "(before: two such files compared took 648 MB and 4.0 s)",
                     .write =
                         [](const fs::path& folder) {
                             QByteArray text;
                             for (int i = 0; i < 2'500'000; ++i)
                                 text += "c" + QByteArray::number(i) + "\t0\t1\n";
                             write(folder / "names.bed", text);
                         },
                     .run =
                         [](const fs::path& folder) {
                             return std::to_string(IntervalSet::loadBED(folder / "names.bed").regionCount())
                                  + " regions";
                         },
                     .largestPeakMiB = 200});
    cases.push_back(
        {.name = "vcf-y-variants",
         .attack = "a Y VCF of 1.2 million derived calls, 35 MB, read for a comparison of Y variants under a bound "
                   "of 100,000 variants (the application's is a million; before: all kept, 272 MiB, 1.4 s)",
         .write =
             [](const fs::path& folder) {
                 QByteArray text = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS1\n";
                 for (int i = 1; i <= 1'200'000; ++i)
                     text += "Y\t" + QByteArray::number(i) + "\t.\tA\tC\t.\tPASS\t.\tGT\t1\n";
                 write(folder / "y.vcf", text);
             },
         .run =
             [](const fs::path& folder) {
                 DNAFileSummary file;
                 file.url = folder / "y.vcf";
                 return std::to_string(ComparisonEngine::derivedVariants(file, 100'000).size()) + " variants";
             },
         .largestPeakMiB = 160});
    cases.push_back(
        {.name = "ysnp-tiny-lines",
         .attack = "a Y-SNP list of 1.5 million tiny lines, 28 MB gzipped to some 3 MB, read for an import under a "
                   "bound of 16 MiB of kept lines and names (the application's is 384 MiB; before: 20 million such "
                   "lines, 440 MB of text, were taken for a list "
                   "at 1.38 GB and 9.9 s)",
         .write =
             [](const fs::path& folder) {
                 QByteArray text = test::ybrowseHeader;
                 for (int i = 1; i <= 1'500'000; ++i)
                     text += "Y\t" + QByteArray::number(i) + "\tn\tC\tT\t.\t.\tAA=C\n";
                 write(folder / "snps.vcf.gz", gzipMember(text));
             },
         .run =
             [](const fs::path& folder) {
                 const std::size_t bound = std::size_t(16) << 20;
                 return std::to_string(YSNPPositionStore::decode(readAll(folder / "snps.vcf.gz"),
                                                                 YSNPPositionStore::maximumTextBytes, bound)
                                           .size())
                      + " positions";
             }});
    cases.push_back(
        {.name = "ancient-tiny-rows",
         .attack = "an ancient-sample annotation of 600,000 short rows, parsed for an import under a bound of 100,000 "
                   "samples (the application's is 200,000; before: all kept from a file of 6 MB, 364 MiB, 1.8 s)",
         .write =
             [](const fs::path& folder) {
                 QString text = QStringLiteral("genetic id\ty haplogroup in terminal mutation notation\n");
                 for (int i = 0; i < 600'000; ++i)
                     text += QString::number(i) + QStringLiteral("\tR-a\n");
                 write(folder / "tiny.anno", text.toUtf8());
             },
         .run =
             [](const fs::path& folder) {
                 const std::size_t bound = 100'000;
                 return std::to_string(
                            AncientDNACatalog::parse(QString::fromUtf8(readAll(folder / "tiny.anno")), bound).size())
                      + " samples";
             }});
    cases.push_back(
        {.name = "vcf-gzip-genotypes",
         .attack = "a calls.vcf.gz of 1.2 million sites loaded for a comparison, under a bound of 16 MiB of kept "
                   "calls and sites (the application's is 384 MiB)",
         .write = [](const fs::path& folder) { write(folder / "calls.vcf.gz", gzipMember(vcfLines(1'200'000))); },
         .run =
             [](const fs::path& folder) {
                 const auto loaded =
                     AutosomalComparer::loadVCF(unpackedFile(folder / "calls.vcf.gz"), false, {}, 16 << 20);
                 return std::to_string(loaded.count) + " markers";
             }});
    return cases;
}

// ---- Imports ---------------------------------------------------------------------------------------------

/// Runs an import that must be refused, and checks that the installed file is byte for byte as before and,
/// when reason is given, that the refusal says it.
template <typename Import>
std::string refusedImport(const fs::path& installed, Import&& import, const std::string& reason = {})
{
    const QByteArray before = readAll(installed);
    if (before.isEmpty())
        wrong("nothing was installed before the case");
    try {
        import();
    } catch (const Error& error) {
        if (readAll(installed) != before)
            wrong("the refused import changed the installed file");
        if (const std::string text = error.description().toStdString(); text.find(reason) == std::string::npos)
            wrong("refused for another reason than \"" + reason + "\": " + text);
        throw;
    }
    return "installed";
}

std::vector<HostileCase> importCases()
{
    std::vector<HostileCase> cases;
    cases.push_back(
        {.name = "ytree-many-values",
         .attack = "a YFull tree of 60 MiB whose root holds 31 million numbers among its children (before: refused "
                   "as incomplete only after the walk, 1,170 MiB, 3.1 s)",
         .write =
             [](const fs::path& folder) {
                 write(folder / "good.json", test::yfullDocument(QStringLiteral("\"id\":\"\""), 200));
                 YTreeStore::shared().importTree(folder / "good.json");
                 write(folder / "tree.json",
                       "{\"id\":\"\",\"children\":[" + QByteArray("0,").repeated(31'000'000) + "0]}");
             },
         .run =
             [](const fs::path& folder) {
                 return refusedImport(
                     YTreeStore::fileURL(), [&] { YTreeStore::shared().importTree(folder / "tree.json"); }, "Werte");
             }});
    cases.push_back(
        {.name = "gwas-large-extract",
         .attack = "a GWAS Catalog ZIP whose extract passes the bound of 1 MiB (the one found: 22 MB to 1.1 GB)",
         .write =
             [](const fs::path& folder) {
                 write(folder / "good.tsv", QByteArray::fromStdString(sample::gwasTable(1'200)));
                 GWASCatalogStore::shared().importFile(folder / "good.tsv");
                 sample::GWASRow row;
                 std::string table = sample::gwasHeader + '\n';
                 const std::string line = sample::gwasLine(row) + '\n';
                 for (int i = 0; i < 20'000; ++i)
                     table += line;
                 write(folder / "gwas.zip", test::makeZip({{"associations.tsv", QByteArray::fromStdString(table)}}));
             },
         .run =
             [](const fs::path& folder) {
                 return refusedImport(GWASCatalogStore::fileURL(),
                                      [&] { GWASCatalogStore::shared().importFile(folder / "gwas.zip", 1 << 20); });
             }});
    cases.push_back(
        {.name = "gwas-foretold-extract",
         .attack =
             "a GWAS Catalog ZIP of 29 MB whose table of 1.26 GB would keep an extract past the bound of 512 MiB, "
             "read with that bound (the one found: 22 MB to 1.1 GB, refused after 590 MB)",
         .write =
             [](const fs::path& folder) {
                 write(folder / "good.tsv", QByteArray::fromStdString(sample::gwasTable(1'200)));
                 GWASCatalogStore::shared().importFile(folder / "good.tsv");
                 // One MiB of catalogue rows with long traits, which the extract keeps, repeated: it inflates
                 // some fortyfold, below the archive ratio.
                 QByteArray chunk;
                 for (int i = 0; chunk.size() < (1 << 20); ++i) {
                     sample::GWASRow row;
                     row.snps = "rs" + std::to_string(7412 + i * 7919);
                     row.risk = row.snps + "-" + "ACGT"[i % 4];
                     row.p = std::to_string(1 + i % 9) + "E-" + std::to_string(8 + i % 40);
                     row.trait = "Trait " + std::to_string(i % 997) + std::string(300, 'x');
                     chunk += QByteArray::fromStdString(sample::gwasLine(row) + '\n');
                 }
                 chunk.truncate(chunk.lastIndexOf('\n') + 1);
                 const int copies = 1200;
                 const QByteArray head = QByteArray::fromStdString(sample::gwasHeader + '\n');
                 std::uint32_t crc = 0;
                 QByteArray packed = repeatedDeflate(head, chunk, copies, crc);
                 write(folder / "gwas.zip",
                       test::makeZip({{.name = "associations.tsv",
                                       .announcedSize = std::uint32_t(head.size() + chunk.size() * copies),
                                       .crc = crc,
                                       .deflated = std::move(packed)}}));
             },
         .run =
             [](const fs::path& folder) {
                 return refusedImport(GWASCatalogStore::fileURL(),
                                      [&] { GWASCatalogStore::shared().importFile(folder / "gwas.zip"); });
             },
         .largestPeakMiB = 256});
    cases.push_back({.name = "chain-many-blocks",
                     .attack = "a chain file of 100 KB that inflates to 100 MiB of blocks of six bytes each",
                     .write =
                         [](const fs::path& folder) {
                             write(
                                 folder / "hg19ToHg38.over.chain.gz",
                                 gzipBomb("chain 1 chr1 249250621 + 0 100 chr1 248956422 + 0 100 1\n", "1 0 0\n", 100));
                         },
                     .run =
                         [](const fs::path& folder) {
                             LiftOverStore::shared().install(GenomeBuild::grch37, folder / "hg19ToHg38.over.chain.gz");
                             return std::string("installed");
                         }});
    cases.push_back(
        {.name = "cytobands-repaired-text",
         .attack = "a cytoband table of 7 MiB whose invalid bytes, repaired, pass the 16 MiB the store reads back",
         .write =
             [](const fs::path& folder) {
                 write(folder / "good.txt", test::cytobandTable(249250621));
                 CytobandStore::shared().importFile(folder / "good.txt", GenomeBuild::grch37);
                 write(folder / "bands.txt",
                       test::cytobandTable(249250621) + "chr1\t0\t1\t" + QByteArray(7 << 20, '\xff') + "\tgneg\n");
             },
         .run =
             [](const fs::path& folder) {
                 return refusedImport(CytobandStore::fileURL(GenomeBuild::grch37), [&] {
                     CytobandStore::shared().importFile(folder / "bands.txt", GenomeBuild::grch37);
                 });
             }});
    cases.push_back(
        {.name = "genetic-map-large-cache",
         .attack = "a genetic map ZIP whose cache passes the bound of 1 MiB (the one found: 161 MB to 546 MB)",
         .write =
             [](const fs::path& folder) {
                 write(folder / "good.zip", test::makeZip(test::geneticMapEntries()));
                 GeneticMapStore::shared().install(folder / "good.zip");
                 std::vector<test::ZipFixtureEntry> entries;
                 for (int c = 1; c <= 22; ++c)
                     entries.push_back(
                         {"plink.chr" + std::to_string(c) + ".map", test::plinkMap(std::to_string(c), 20'000)});
                 write(folder / "map.zip", test::makeZip(entries));
             },
         .run =
             [](const fs::path& folder) {
                 return refusedImport(GeneticMapStore::shared().fileURL(),
                                      [&] { GeneticMapStore::shared().install(folder / "map.zip", 1 << 20); });
             }});
    cases.push_back(
        {.name = "ftdna-large-tree",
         .attack = "a FamilyTreeDNA tree whose compact file passes the bound of 1 MiB (the one found: 587 MB)",
         .write =
             [](const fs::path& folder) {
                 // A root with every other node below it, each with a few variants; the large one breaks
                 // off after its nodes, so that only a reading that stops at the bound refuses it for its size.
                 const auto document = [](int nodes, bool whole) {
                     std::string json = "{\"allNodes\":{";
                     for (int i = 0; i < nodes; ++i) {
                         const std::string id = std::to_string(100 + i);
                         json += (i ? ",\"" : "\"") + id + "\":{\"haplogroupId\":" + id + (i ? ",\"parentId\":100" : "")
                               + ",\"name\":\"N" + id + "\",\"variants\":[";
                         for (int v = 0; v < 4; ++v)
                             json += std::string(v ? "," : "") + "{\"variant\":\"V" + id + "x" + std::to_string(v)
                                   + "\",\"position\":" + std::to_string(1000 + i * 4 + v) + ",\"derived\":\"A\"}";
                         json += "]}";
                     }
                     return QByteArray::fromStdString(json + (whole ? "},\"roots\":[]}" : ",\"x\":{\"haplogroupId\":"));
                 };
                 write(folder / "good.json", document(200, true));
                 FTDNATreeStore::shared().importFile(folder / "good.json", FTDNATree::Kind::y);
                 write(folder / "tree.json", document(40'000, false));
             },
         .run =
             [](const fs::path& folder) {
                 return refusedImport(
                     FTDNATreeStore::fileURL(FTDNATree::Kind::y),
                     [&] { FTDNATreeStore::shared().importFile(folder / "tree.json", FTDNATree::Kind::y, 1 << 20); },
                     "read back");
             }});
    cases.push_back(
        {.name = "ftdna-large-compact-file",
         .attack = "an installed FamilyTreeDNA compact file of 120 MiB, read at the start (before: below the bound "
                   "of 512 MiB, a tree of some nine times its size; one of 162 MB took the window to 1.5 GiB)",
         .write =
             [](const fs::path&) {
                 QByteArray text;
                 text.reserve(qsizetype(121) << 20);
                 for (int i = 0; text.size() < (qsizetype(120) << 20); ++i) {
                     const QByteArray id = QByteArray::number(i);
                     text += "N" + id + "\t" + QByteArray::number(i == 0 ? -1 : (i - 1) / 3) + "\t0\tV" + id + "a V"
                           + id + "b V" + id + "c V" + id + "d\t\t\n";
                 }
                 writeFileAtomically(FTDNATreeStore::fileURL(FTDNATree::Kind::y), text);
             },
         .run =
             [](const fs::path&) {
                 return std::to_string(FTDNATreeStore::shared().tree(FTDNATree::Kind::y)->branches.size())
                      + " branches";
             }});
    cases.push_back({.name = "ancient-large-catalogue",
                     .attack = "an ancient-sample annotation table whose compact file passes the bound of 1 MiB",
                     .write =
                         [](const fs::path& folder) {
                             write(folder / "good.anno", test::annotationTable(test::numberedRows(120)).toUtf8());
                             AncientDNAStore::shared().importFile(folder / "good.anno");
                             write(folder / "large.anno", test::annotationTable(test::numberedRows(20'000)).toUtf8());
                         },
                     .run =
                         [](const fs::path& folder) {
                             return refusedImport(
                                 AncientDNAStore::fileURL(),
                                 [&] { AncientDNAStore::shared().importFile(folder / "large.anno", 1 << 20); },
                                 "read back");
                         }});
    cases.push_back({.name = "clinvar-large-table",
                     .attack = "a ClinVar VCF whose main table passes the bound of 1 MiB; both installed files stay",
                     .write =
                         [](const fs::path& folder) {
                             write(folder / "good.vcf",
                                   QByteArray::fromStdString(sample::clinVarVcf(sample::clinVarRecords(1'001, 30))));
                             ClinVarStore::shared().importFile(folder / "good.vcf", GenomeBuild::grch37);
                             write(folder / "large.vcf",
                                   QByteArray::fromStdString(sample::clinVarVcf(sample::clinVarRecords(40'000, 30))));
                         },
                     .run =
                         [](const fs::path& folder) {
                             const QByteArray other = readAll(ClinVarStore::otherURL(GenomeBuild::grch37));
                             const std::string outcome = refusedImport(
                                 ClinVarStore::fileURL(GenomeBuild::grch37),
                                 [&] {
                                     try {
                                         ClinVarStore::shared().importFile(folder / "large.vcf", GenomeBuild::grch37,
                                                                           {}, 1 << 20);
                                     } catch (const Error&) {
                                         if (readAll(ClinVarStore::otherURL(GenomeBuild::grch37)) != other)
                                             wrong("the refused import changed the installed compact table");
                                         throw;
                                     }
                                 },
                                 "read back");
                             return outcome;
                         }});
    // A text of CR line ends was split by looking for the next LF at every line: some 23 seconds for a
    // gzip of 16 KB. Each reference table split as it inflates meets it.
    const QByteArray vcfHead = "##fileformat=VCFv4.2\r#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\r";
    const auto carriageReturns = [vcfHead](const fs::path& file) {
        write(file, gzipMember(vcfHead + QByteArray(16 << 20, '\r')));
    };
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> readers{
        {"frequencies", [](const fs::path& file) { AlleleFrequencyStore::shared().importFile(file); }},
        {"clinvar", [](const fs::path& file) { ClinVarStore::shared().importFile(file, GenomeBuild::grch37); }},
        {"ybrowse", [](const fs::path& file) { YSNPPositionStore::shared().install(file); }},
        {"gwas", [](const fs::path& file) { GWASCatalogStore::shared().importFile(file); }}};
    for (const auto& [reader, import] : readers) {
        // The GWAS Catalog table comes plain, the others as gzip.
        const bool plain = reader == "gwas";
        cases.push_back({.name = reader + "-carriage-returns",
                         .attack = "a reference table of 16 MiB of empty lines ended by a CR alone"
                                 + std::string(plain ? "" : ", as a gzip of 16 KB") + " (before: some 23 seconds)",
                         .write =
                             [carriageReturns, vcfHead, plain](const fs::path& folder) {
                                 if (plain)
                                     write(folder / "table.tsv", vcfHead + QByteArray(16 << 20, '\r'));
                                 else
                                     carriageReturns(folder / "table.vcf.gz");
                             },
                         .run =
                             [import, plain](const fs::path& folder) {
                                 import(folder / (plain ? "table.tsv" : "table.vcf.gz"));
                                 return std::string("installed");
                             },
                         .largestSeconds = 4});
    }
    return cases;
}

// ---- Stored documents ------------------------------------------------------------------------------------

/// head, then piece(0), piece(1) and on, then tail: bytes in all at most, as many pieces as fit.
QByteArray documentOf(const QByteArray& head, const std::function<QByteArray(int)>& piece, const QByteArray& tail,
                      qsizetype bytes)
{
    QByteArray text;
    text.reserve(bytes);
    text += head;
    for (int i = 0;; ++i) {
        const QByteArray next = piece(i);
        if (text.size() + next.size() + tail.size() > bytes)
            break;
        text += next;
    }
    return text + tail;
}

/// Members "0":value, "1":value and on (numbered in base 36), each after a comma but the first.
std::function<QByteArray(int)> numberedMembers(const QByteArray& value)
{
    return [value](int i) { return (i ? ",\"" : "\"") + QByteArray::number(i, 36) + "\":" + value; };
}

/// The bytes of a sound JSON document padded with blanks to one byte past largest.
QByteArray pastBound(const QByteArray& document, std::int64_t largest)
{
    return document + QByteArray(qsizetype(largest) + 1 - document.size(), ' ');
}

/// Opens a store of the file and edits it: the store must have refused the file, said so, and kept it byte
/// for byte through the edit. Throws its report as the refusal.
template <typename Store>
std::string refusedDocument(const fs::path& file, const std::function<void(Store&)>& edit)
{
    const QByteArray before = readAll(file);
    Store store(file);
    edit(store);
    if (!store.isFileDamaged() || !store.error())
        wrong("the document was taken without a word");
    if (readAll(file) != before)
        wrong("the refused document was saved over");
    throw Error(*store.error());
}

/// How many entries a store of the file holds, or its report as the refusal.
template <typename Store, typename Entries>
std::string storedEntries(const fs::path& file, Entries entries, const std::string& what)
{
    Store store(file);
    if (store.error())
        throw Error(*store.error());
    return std::to_string(entries(store).size()) + " " + what;
}

std::vector<HostileCase> documentCases()
{
    std::vector<HostileCase> cases;
    const QByteArray notesHead = "{\"format\":2,\"notes\":{";
    cases.push_back(
        {.name = "notes-large-file",
         .attack = "match notes one byte past their bound of 8 MiB (before: read up to 256 MiB; 256 MiB of "
                   "the smallest notes ended out of memory after 8 seconds)",
         .write =
             [](const fs::path& folder) {
                 write(folder / "match-notes.json",
                       pastBound("{\"format\":2,\"notes\":{\"k|A\":\"x\"}}", MatchNotesFile::largestFileBytes));
             },
         .run =
             [](const fs::path& folder) {
                 return refusedDocument<MatchNotesStore>(folder / "match-notes.json", [](MatchNotesStore& store) {
                     store.setNote(QStringLiteral("new"), QStringLiteral("k|B"));
                 });
             }});
    cases.push_back({.name = "notes-many-notes",
                     .attack = "match notes of 8 MiB of the smallest notes, some 770,000 of them",
                     .write =
                         [notesHead](const fs::path& folder) {
                             write(folder / "match-notes.json", documentOf(notesHead, numberedMembers("\"x\""), "}}",
                                                                           MatchNotesFile::largestFileBytes));
                         },
                     .run =
                         [](const fs::path& folder) {
                             return storedEntries<MatchNotesStore>(
                                 folder / "match-notes.json",
                                 [](const MatchNotesStore& store) -> const auto& { return store.notes(); }, "notes");
                         },
                     .refused = false,
                     .largestPeakMiB = 512});
    cases.push_back(
        {.name = "profiles-large-file",
         .attack = "person profiles one byte past their bound of 4 MiB (before: read up to 256 MiB; 256 MiB "
                   "of empty profiles aborted the program out of memory after 9 seconds)",
         .write =
             [](const fs::path& folder) {
                 write(folder / "people.json",
                       pastBound("{\"anna\":{\"displayName\":\"Anna\"}}", PersonProfilesFile::largestFileBytes));
             },
         .run =
             [](const fs::path& folder) {
                 return refusedDocument<PersonProfileStore>(folder / "people.json", [](PersonProfileStore& store) {
                     store.setProfile(QStringLiteral("jan"), {QStringLiteral("Jan")});
                 });
             }});
    cases.push_back({.name = "profiles-many-profiles",
                     .attack = "person profiles of 4 MiB, some 300,000 of one unknown member each",
                     .write =
                         [](const fs::path& folder) {
                             write(folder / "people.json", documentOf("{", numberedMembers("{\"\":0}"), "}",
                                                                      PersonProfilesFile::largestFileBytes));
                         },
                     .run =
                         [](const fs::path& folder) {
                             return storedEntries<PersonProfileStore>(
                                 folder / "people.json",
                                 [](const PersonProfileStore& store) -> const auto& { return store.profiles(); },
                                 "profiles");
                         },
                     .refused = false,
                     .largestPeakMiB = 512});
    const QByteArray mapHead = "{\"ancestors\":[],\"segments\":[";
    // An empty object costs a parse no more than a number; one member makes it a container of its own.
    const auto smallObjects = [](int i) { return QByteArray(i ? ",{\"\":0}" : "{\"\":0}"); };
    cases.push_back({.name = "painter-large-map",
                     .attack = "a painter map one byte past its bound of 64 MiB (before: read up to 256 MiB)",
                     .write =
                         [mapHead](const fs::path& folder) {
                             write(folder / "map.json", pastBound(mapHead + "]}", ChromosomePainter::largestMapBytes));
                         },
                     .run =
                         [](const fs::path& folder) {
                             (void)ChromosomePainter::loadFile(folder / "map.json");
                             return std::string("read");
                         }});
    cases.push_back({.name = "painter-many-values",
                     .attack =
                         "a painter map of 64 MiB of segments of one unknown member, 9.6 million of them (before: 256 "
                         "MiB of empty segments aborted the program out of memory after 8 seconds)",
                     .write =
                         [mapHead, smallObjects](const fs::path& folder) {
                             write(folder / "map.json",
                                   documentOf(mapHead, smallObjects, "]}", ChromosomePainter::largestMapBytes));
                         },
                     .run =
                         [](const fs::path& folder) {
                             (void)ChromosomePainter::loadFile(folder / "map.json");
                             return std::string("read");
                         },
                     .largestPeakMiB = 512});
    cases.push_back(
        {.name = "painter-most-values",
         .attack = "a painter map of 2.5 million segments of one unknown member: as many values as its bound "
                   "lets the parse see",
         .write =
             [mapHead, smallObjects](const fs::path& folder) {
                 write(folder / "map.json",
                       documentOf(mapHead, smallObjects, "]}", 3 + 2 * ChromosomePainter::largestMapValues));
             },
         .run =
             [](const fs::path& folder) {
                 (void)ChromosomePainter::loadFile(folder / "map.json");
                 return std::string("read");
             }});
    cases.push_back({.name = "family-tree-stored-lines",
                     .attack = "a stored family tree at its bound of 128 MiB, of one person and lines the reader skips",
                     .write =
                         [](const fs::path&) {
                             write(GedcomStore::fileURL(), documentOf(
                                                               "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Weber/\n",
                                                               [](int) { return QByteArray("1 _X\n"); }, "0 TRLR\n",
                                                               TreeLimits{}.largestFileBytes));
                         },
                     .run =
                         [](const fs::path&) {
                             const auto tree = GedcomStore::loadStored();
                             return std::to_string(tree ? tree->individuals.size() : 0) + " individuals";
                         },
                     .refused = false});
    cases.push_back(
        {.name = "seal-large-certificate",
         .attack = "a bundle whose code signature certificate, parsed before anything is checked, is 64 MiB of "
                   "one-member objects (before: read and parsed, it aborted the program out of memory "
                   "at 1.9 GB after 5 seconds)",
         .write =
             [smallObjects](const fs::path& folder) {
                 const fs::path seal = folder / "Sorvid Nucleora.app" / "Contents" / "CodeSignature";
                 fs::create_directories(seal);
                 write(seal / "Manifest.json", "{}");
                 write(seal / "Manifest.sig", "AAAA");
                 write(seal / "Certificate.json", documentOf("[", smallObjects, "]", qsizetype(64) << 20));
             },
         .run =
             [](const fs::path& folder) {
                 try {
                     (void)CodeSignature::validate(folder / "Sorvid Nucleora.app", std::nullopt, std::nullopt);
                 } catch (const CodeSignature::Failure& failure) {
                     throw Error(failure.description());
                 }
                 return std::string("valid");
             }});
    const auto shortestKeys = [](int i) { return QByteArray::number(i, 36) + "=\n"; };
    const auto settingsOutcome = [](const fs::path& file) {
        Settings settings(file);
        return std::to_string(settings.keys().size()) + " keys"
             + (settings.damage() ? ", " + settings.damage()->toStdString() : "");
    };
    cases.push_back({.name = "settings-large-file",
                     .attack = "a settings file of 1 MiB and a byte of the shortest keys, past its bound (before: "
                               "read up to 16 MiB; 16 MiB of them took 630 MiB and 3.6 seconds)",
                     .write =
                         [shortestKeys](const fs::path& folder) {
                             write(folder / "settings.ini",
                                   documentOf("[General]\n", shortestKeys, "", 1 << 20) + QByteArray(16, '\n'));
                         },
                     .run =
                         [settingsOutcome](const fs::path& folder) {
                             const std::string outcome = settingsOutcome(folder / "settings.ini");
                             if (outcome.rfind("0 keys, ", 0) != 0 || !fs::exists(folder / "settings.ini.damaged"))
                                 wrong("the large settings file was not moved aside: " + outcome);
                             return outcome;
                         },
                     .refused = false});
    cases.push_back(
        {.name = "settings-many-keys",
         .attack = "a settings file of 1 MiB of the shortest keys",
         .write =
             [shortestKeys](const fs::path& folder) {
                 write(folder / "settings.ini", documentOf("[General]\n", shortestKeys, "", 1 << 20));
             },
         .run = [settingsOutcome](const fs::path& folder) { return settingsOutcome(folder / "settings.ini"); },
         .refused = false,
         .largestPeakMiB = 256});
    return cases;
}

/// The peak resident size of this program. The kernel's maxrss keeps the peak of the process before its
/// exec (the test that starts the case, at its largest), so the program's own, VmHWM, comes first.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0; // kilobytes
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

std::vector<HostileCase> hostileCases()
{
    std::vector<HostileCase> cases = scanCases();
    for (auto more : {treeCases(), tableCases(), recordCases(), importCases(), documentCases()})
        cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

bool canCapAddressSpace()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

int runHostileCase(const std::string& name, const fs::path& folder, std::ostream& out)
{
    const std::vector<HostileCase> cases = hostileCases();
    const auto found = std::find_if(cases.begin(), cases.end(), [&](const HostileCase& c) { return c.name == name; });
    if (found == cases.end()) {
        out << name << ": no such case\n";
        return 1;
    }
    if (canCapAddressSpace()) {
        const rlimit cap{rlim_t(hostileAddressSpaceCap), rlim_t(hostileAddressSpaceCap)};
        if (::setrlimit(RLIMIT_AS, &cap) != 0) {
            out << name << ": the address space cannot be capped\n";
            return 1;
        }
    }
    fs::create_directories(folder);
    std::string outcome;
    bool refused = false;
    bool wrongEnd = false;
    const auto started = std::chrono::steady_clock::now();
    try {
        found->write(folder);
        outcome = found->run(folder);
    } catch (const Error& error) {
        refused = true;
        outcome = error.description().toStdString();
    } catch (const std::exception& error) {
        wrongEnd = true;
        outcome = std::string("wrong: ") + error.what();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << name << ": "
        << (wrongEnd  ? "failed"
            : refused ? "refused"
                      : "result")
        << ": " << outcome << "; " << seconds << " seconds; peak " << peakMiB() << " MiB\n";
    return !wrongEnd && refused == found->refused ? 0 : 1;
}

} // namespace sorvid::robustness
