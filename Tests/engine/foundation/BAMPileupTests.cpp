#include "BAMFixtures.h"
#include "engine/foundation/BAIIndex.h"
#include "engine/foundation/BAMPileup.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LittleEndian.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace sorvid;

namespace {

using Counts = std::map<char, std::int64_t>;

struct Tally {
    Counts counts, forward, reverse;
    bool operator==(const Tally&) const = default;
};

void PrintTo(const Tally& tally, std::ostream* out)
{
    for (const Counts* c : {&tally.counts, &tally.forward, &tally.reverse}) {
        *out << "{";
        for (const auto& [base, n] : *c)
            *out << base << ":" << n << " ";
        *out << "} ";
    }
}

Tally tallyOf(const PileupResult& result)
{
    return {result.counts, result.forward, result.reverse};
}

const std::string samHead = "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr1\tLN:300000\n@SQ\tSN:chr2\tLN:100000\n"
                            "@SQ\tSN:chrM\tLN:16569\n";

std::string samLine(const std::string& name, int flag, const std::string& chrom, std::int64_t pos, int mapq,
                    const std::string& cigar, const std::string& seq, const std::string& qual)
{
    return name + "\t" + std::to_string(flag) + "\t" + chrom + "\t" + std::to_string(pos) + "\t" + std::to_string(mapq)
         + "\t" + cigar + "\t*\t0\t0\t" + seq + "\t" + qual + "\n";
}

/// Single-end reads at random over chr1:1-span (about 35 deep for the defaults) and a little of chr2: soft clips,
/// insertions, deletions and skips, low mapping and base qualities, filtered flags, unstored qualities,
/// and one read of 150,000 bases whose record spans several BGZF blocks. Deletions and skips are
/// recorded in deletionPositions (1-based).
std::string randomReads(std::set<std::int64_t>& deletionPositions, std::int64_t span = 60000, int count = 20000,
                        bool longRead = true)
{
    std::mt19937 rng(20240611);
    auto pick = [&](std::uint32_t n) { return std::int64_t(rng() % n); };
    const int mapqs[] = {0, 10, 19, 20, 30, 60};
    const char qualities[] = "IIIIII5#4"; // 40, 20 (passes), 2 and 19 (fail)
    std::string sam = samHead;
    std::vector<std::pair<std::int64_t, std::string>> lines;
    for (int i = 0; i < count; ++i) {
        const bool onChr2 = i % 20 == 0;
        const std::int64_t pos = 1 + pick(onChr2 ? 90000 : std::uint32_t(span));
        int flag = pick(2) ? 16 : 0;
        const std::int64_t f = pick(100);
        if (f < 3)
            flag |= 0x400;
        else if (f < 5)
            flag |= 0x100;
        else if (f < 7)
            flag |= 0x200;
        else if (f < 9)
            flag |= 0x800;

        std::string cigar, seq, qual;
        std::int64_t ref = pos;
        auto addBases = [&](std::int64_t n, bool aligned) {
            for (std::int64_t k = 0; k < n; ++k) {
                seq += pick(200) == 0 ? 'N' : "ACGT"[pick(4)];
                qual += qualities[pick(9)];
            }
            if (aligned)
                ref += n;
        };
        auto addOp = [&](std::int64_t n, char op) { cigar += std::to_string(n) + op; };
        if (pick(4) == 0) {
            const std::int64_t n = 1 + pick(10);
            addOp(n, 'S'), addBases(n, false);
        }
        const int segments = 1 + int(pick(3));
        for (int s = 0; s < segments; ++s) {
            const std::int64_t m = 20 + pick(60);
            addOp(m, 'M'), addBases(m, true);
            if (s + 1 == segments)
                break;
            const std::int64_t kind = pick(10);
            if (kind < 4) {
                const std::int64_t n = 1 + pick(5);
                addOp(n, 'I'), addBases(n, false);
            } else {
                const std::int64_t n = kind < 9 ? 1 + pick(8) : 50 + pick(150);
                // Bases beside a gap are good: tools differ in whose quality a deletion carries.
                qual.back() = 'I';
                for (std::int64_t k = 0; k < n; ++k)
                    deletionPositions.insert(ref + k);
                addOp(n, kind < 9 ? 'D' : 'N');
                ref += n;
                const std::int64_t m2 = 20 + pick(40);
                addOp(m2, 'M'), addBases(m2, true);
                qual[qual.size() - std::size_t(m2)] = 'I';
            }
        }
        if (pick(4) == 0) {
            const std::int64_t n = 1 + pick(10);
            addOp(n, 'S'), addBases(n, false);
        }
        if (pick(20) == 0)
            qual = "*";
        lines.emplace_back(pos, samLine("q" + std::to_string(i), flag, onChr2 ? "chr2" : "chr1", pos, mapqs[pick(6)],
                                        cigar, seq, qual));
    }
    if (longRead) {
        std::string longSeq, longQual;
        for (int k = 0; k < 150000; ++k)
            longSeq += "ACGT"[pick(4)], longQual += 'I';
        lines.emplace_back(10000, samLine("long", 0, "chr1", 10000, 60, "150000M", longSeq, longQual));
    }
    for (const auto& [pos, line] : lines)
        sam += line;
    return sam;
}

/// Per-position tallies from samtools mpileup, set to count what the engine counts: mapping and base
/// quality 20, the engine's filtered flags, no BAQ, no overlap removal; deletions and skips as "-".
std::map<std::int64_t, Tally> mpileup(const std::filesystem::path& bam, const QString& region)
{
    const test::ToolResult run = test::runTool(
        QStringLiteral("samtools"),
        {QStringLiteral("mpileup"), QStringLiteral("-B"), QStringLiteral("-q"), QStringLiteral("20"),
         QStringLiteral("-Q"), QStringLiteral("20"), QStringLiteral("--ff"), QStringLiteral("0xF04"),
         QStringLiteral("-x"), QStringLiteral("-A"), QStringLiteral("-d"), QStringLiteral("1000000"),
         QStringLiteral("--output-extra"), QStringLiteral("FLAG"), QStringLiteral("-r"), region, test::qpath(bam)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    std::map<std::int64_t, Tally> result;
    for (const QByteArray& line : run.out.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 7)
            continue;
        const QList<QByteArray> flags = f[6].split(',');
        const QByteArray& bases = f[4];
        Tally& tally = result[f[1].toLongLong()];
        qsizetype entry = 0;
        for (qsizetype i = 0; i < bases.size(); ++i) {
            char c = bases[i];
            if (c == '^') {
                ++i;
                continue;
            }
            if (c == '$')
                continue;
            if (c == '+' || c == '-') {
                qsizetype j = i + 1;
                int n = 0;
                while (j < bases.size() && std::isdigit(static_cast<unsigned char>(bases[j])))
                    n = n * 10 + (bases[j++] - '0');
                i = j + n - 1;
                continue;
            }
            if (c == '*' || c == '#' || c == '<' || c == '>')
                c = '-';
            c = char(std::toupper(static_cast<unsigned char>(c)));
            const bool reverse = flags.value(entry++).toInt() & 0x10;
            ++tally.counts[c];
            ++(reverse ? tally.reverse : tally.forward)[c];
        }
        EXPECT_EQ(entry, f[3].toLongLong()) << line.toStdString();
    }
    return result;
}

QString pileupError(const std::filesystem::path& bam, const QString& chrom, std::int64_t position)
{
    try {
        BAMPileup::pileup(bam, chrom, position);
    } catch (const FileStreamingError& error) {
        return error.detail();
    }
    return QStringLiteral("ok");
}

} // namespace

TEST(BAMPileup, MatchesSamtoolsMpileup)
{
    SORVID_REQUIRE_TOOL("samtools");
    test::TempDir dir;
    std::set<std::int64_t> gaps;
    const auto bam = test::makeBAM(dir, "random.bam", randomReads(gaps));
    const auto expected = mpileup(bam, QStringLiteral("chr1:1-61000"));
    ASSERT_GT(expected.size(), 50000u);

    std::set<std::int64_t> positions{1, 2, 31, 32, 16384, 16385, 60000};
    for (std::int64_t p = 97; p < 61000; p += 1013)
        positions.insert(p);
    int n = 0;
    for (std::int64_t p : gaps)
        if (p < 60000 && n++ % 97 == 0)
            positions.insert(p);

    int withDeletions = 0;
    for (std::int64_t p : positions) {
        const PileupResult result = BAMPileup::pileup(bam, QStringLiteral("chr1"), p);
        const auto it = expected.find(p);
        EXPECT_EQ(tallyOf(result), it == expected.end() ? Tally{} : it->second) << "chr1:" << p;
        withDeletions += result.counts.count('-') ? 1 : 0;
        EXPECT_EQ(result.overlappingMates, 0);
    }
    EXPECT_GT(withDeletions, 5);

    const auto chr2 = mpileup(bam, QStringLiteral("chr2:45000-45000"));
    ASSERT_EQ(chr2.size(), 1u);
    EXPECT_EQ(tallyOf(BAMPileup::pileup(bam, QStringLiteral("2"), 45000)), chr2.begin()->second);
}

TEST(BAMPileup, ReadsOnlyTheChunksOfTheWindow)
{
    SORVID_REQUIRE_TOOL("samtools");
    test::TempDir dir;
    std::set<std::int64_t> gaps;
    // Sparse reads over a long chromosome, none longer than a few hundred bases: the index can point
    // the engine close to the window.
    const auto bam = test::makeBAM(dir, "big.bam", randomReads(gaps, 300000, 40000, false));
    const std::int64_t position = 20000;
    std::int64_t blocksRead = 0;
    const PileupResult before = BAMPileup::pileup(bam, QStringLiteral("chr1"), position, &blocksRead);
    ASSERT_GT(before.depth(), 3);

    // Every BGZF block outside the chunks that the index gives for the window is damaged.
    QByteArray bytes = test::readFile(bam);
    const BAIIndex index = BAIIndex::read(dir / "big.bam.bai");
    const auto chunks = index.chunks(0, position - 31, position + 30);
    ASSERT_FALSE(chunks.empty());
    int blocks = 0;
    int damaged = 0;
    for (qsizetype at = 0; at + 18 <= bytes.size(); ++blocks) {
        const auto offset = std::uint64_t(at);
        const qsizetype size =
            qsizetype(le::u16(reinterpret_cast<const unsigned char*>(bytes.constData()) + at + 16)) + 1;
        bool needed = at == 0; // the header
        for (const BAIChunk& chunk : chunks)
            needed = needed || (offset >= chunk.begin >> 16 && offset <= chunk.end >> 16);
        if (!needed && at + size < bytes.size()) {
            bytes[at + 1] = 0; // no gzip magic any more
            ++damaged;
        }
        at += size;
    }
    test::writeBytes(bam, bytes);
    EXPECT_GT(blocks, 100);
    EXPECT_GT(damaged, blocks * 8 / 10);
    EXPECT_LE(blocksRead, blocks / 10);

    const PileupResult after = BAMPileup::pileup(bam, QStringLiteral("chr1"), position);
    EXPECT_EQ(tallyOf(after), tallyOf(before));
    EXPECT_EQ(after.reads, before.reads);
    // Elsewhere the damage is found and reported, not skipped.
    EXPECT_EQ(pileupError(bam, QStringLiteral("chr2"), 45000), QStringLiteral("BGZF-Block ungültig."));
}

TEST(BAMPileup, FiltersCountersAndRows)
{
    SORVID_REQUIRE_TOOL("samtools");
    test::TempDir dir;
    const std::string seq10 = "ACGTACGTAC";
    const std::string q10 = "IIIIIIIIII";
    std::string sam = samHead;
    // Position 100 is the target: reads over chr1:96-105 cover it at read offset 4 (base A).
    sam += samLine("pair", 0x1 | 0x40, "chr1", 96, 60, "10M", seq10, q10);
    sam += samLine("pair", 0x1 | 0x80 | 0x10, "chr1", 96, 60, "10M", seq10, q10); // the mate: counted once
    sam += samLine("lowmq", 0, "chr1", 120, 10, "10M", seq10, q10); // in the window, not at the target
    sam += samLine("dup", 0x400, "chr1", 5, 60, "10M", seq10, q10); // before the window: still counted
    sam += samLine("sec", 0x100, "chr1", 96, 60, "10M", seq10, q10);
    sam += samLine("qc", 0x200, "chr1", 96, 60, "10M", seq10, q10);
    sam += samLine("sup", 0x800, "chr1", 96, 60, "10M", seq10, q10);
    sam += samLine("unm", 0x4, "chr1", 96, 0, "*", seq10, q10);
    sam += samLine("noqual", 0x10, "chr1", 96, 60, "10M", seq10, "*"); // 255 reads as 99
    sam += samLine("noseq", 0, "chr1", 96, 60, "10M", "*", "*"); // draws N, quality 0
    sam += samLine("lowbq", 0, "chr1", 96, 60, "10M", seq10, "IIII#IIIII");
    sam += samLine("del", 0, "chr1", 95, 60, "3M4D7M", seq10, q10); // deletion over 98-101
    sam += samLine("clip", 0, "chr1", 99, 60, "3S2M2I3M", seq10, q10); // base at 100: read offset 4
    sam += samLine("left", 0, "chr1", 70, 60, "10M", seq10, q10); // starts at the window's first column
    sam += samLine("first", 0, "chr1", 1, 60, "10M", seq10, q10);
    const auto bam = test::makeBAM(dir, "small.bam", sam);

    const PileupResult r = BAMPileup::pileup(bam, QStringLiteral("1"), 100);
    EXPECT_EQ(r.chromosome, QStringLiteral("1"));
    EXPECT_EQ(r.windowStart, 70);
    EXPECT_EQ(r.counts, (Counts{{'A', 3}, {'-', 1}}));
    EXPECT_EQ(r.forward, (Counts{{'A', 2}, {'-', 1}}));
    EXPECT_EQ(r.reverse, (Counts{{'A', 1}}));
    EXPECT_EQ(r.depth(), 4);
    EXPECT_EQ(r.overlappingMates, 1);
    EXPECT_EQ(r.lowMappingQuality, 1);
    EXPECT_EQ(r.lowBaseQuality, 2); // noseq and lowbq
    EXPECT_EQ(r.skippedDuplicates, 1);

    // Covering reads first, from the leftmost start; the order among equal starts is the file's.
    ASSERT_EQ(r.reads.size(), 9u);
    std::multiset<std::string> sameStart;
    for (std::size_t i = 1; i <= 5; ++i)
        sameStart.insert(r.reads[i].name.toStdString());
    EXPECT_EQ(sameStart, (std::multiset<std::string>{"pair", "pair", "noseq", "lowbq", "noqual"}));
    const PileupRead& del = r.reads[0];
    EXPECT_EQ(del.name, QStringLiteral("del"));
    EXPECT_EQ(del.baseAtTarget, '-');
    EXPECT_EQ(del.window.size(), 61);
    EXPECT_EQ(del.window.mid(25, 10), QStringLiteral("ACG----TAC"));
    const PileupRead& clip = r.reads[6];
    EXPECT_EQ(clip.name, QStringLiteral("clip"));
    EXPECT_EQ(clip.baseAtTarget, 'A');
    EXPECT_EQ(clip.window.mid(28, 7), QStringLiteral(" TATAC ")); // clips and insertions are not drawn
    for (std::size_t i = 1; i <= 5; ++i)
        if (r.reads[i].name == QStringLiteral("noseq")) {
            EXPECT_EQ(r.reads[i].window.mid(25, 12), QStringLiteral(" NNNNNNNNNN "));
            EXPECT_EQ(r.reads[i].baseAtTarget, 'N');
        }
    EXPECT_EQ(r.reads[7].name, QStringLiteral("left"));
    EXPECT_EQ(r.reads[7].window.left(11), QStringLiteral("ACGTACGTAC "));
    EXPECT_EQ(r.reads[8].name, QStringLiteral("lowmq"));
    EXPECT_EQ(r.reads[8].baseAtTarget, std::nullopt);
    EXPECT_EQ(r.reads[8].mapq, 10);
    EXPECT_EQ(r.reads[8].id, 8);

    const PileupResult start = BAMPileup::pileup(bam, QStringLiteral("chr1"), 1);
    EXPECT_EQ(start.windowStart, 1);
    ASSERT_FALSE(start.reads.empty());
    EXPECT_EQ(start.reads[0].window.size(), 31);
}

TEST(BAMPileup, ChromosomeNamesAndRequestsThatCannotBe)
{
    SORVID_REQUIRE_TOOL("samtools");
    test::TempDir dir;
    const std::string sam = "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:1\tLN:1000\n@SQ\tSN:chrM\tLN:16569\n"
                          + samLine("m", 0, "chrM", 10, 60, "4M", "ACGT", "IIII");
    const auto bam = test::makeBAM(dir, "names.bam", sam);
    EXPECT_EQ(BAMPileup::pileup(bam, QStringLiteral("MT"), 11).counts, (Counts{{'C', 1}}));
    EXPECT_EQ(BAMPileup::pileup(bam, QStringLiteral(" chrM"), 11).depth(), 1);
    EXPECT_EQ(BAMPileup::pileup(bam, QStringLiteral("CHR1"), 11).depth(), 0);
    EXPECT_EQ(pileupError(bam, QStringLiteral("chr22"), 5),
              QStringLiteral("Chromosom chr22 ist nicht in der BAM-Datei."));
    EXPECT_EQ(pileupError(bam, QStringLiteral("chrM"), 0), QStringLiteral("Ungültige Position 0."));
    EXPECT_EQ(pileupError(bam, QStringLiteral("chrM"), (std::int64_t(1) << 29) + 1),
              QStringLiteral("Ungültige Position 536870913."));

    // The index of another BAM is refused rather than read against the wrong references.
    test::writeBytes(dir / "names.bam.bai", test::baiWithCounts({{1, 0}}, std::nullopt));
    EXPECT_EQ(pileupError(bam, QStringLiteral("chrM"), 11),
              QStringLiteral("Der .bai-Index passt nicht zur BAM-Datei."));

    std::filesystem::remove(dir / "names.bam.bai");
    EXPECT_EQ(pileupError(bam, QStringLiteral("chr22"), 5),
              QStringLiteral("Chromosom chr22 ist nicht in der BAM-Datei."));
    EXPECT_EQ(pileupError(bam, QStringLiteral("chrM"), 11), QStringLiteral("Für die BAM-Datei fehlt der .bai-Index."));
}

TEST(BAMPileup, ManyReadsKeepThreeHundredRows)
{
    SORVID_REQUIRE_TOOL("samtools");
    test::TempDir dir;
    std::string sam = samHead;
    for (int i = 0; i < 350; ++i)
        sam += samLine("r" + std::to_string(i), i % 2 ? 16 : 0, "chr1", 500 - i % 40, 60, "50M", std::string(50, 'G'),
                       std::string(50, 'I'));
    const PileupResult r = BAMPileup::pileup(test::makeBAM(dir, "deep.bam", sam), QStringLiteral("chr1"), 510);
    EXPECT_EQ(r.depth(), 350);
    EXPECT_EQ(r.forward.at('G'), 175);
    EXPECT_EQ(r.reads.size(), 300u);
    for (std::size_t i = 1; i < r.reads.size(); ++i)
        EXPECT_LE(r.reads[i - 1].window.indexOf(u'G'), r.reads[i].window.indexOf(u'G'));
}

namespace {

/// One BAM record (without its length) with the fields the engine reads.
QByteArray record(std::int32_t refID, std::int32_t pos, std::uint8_t nameLength, std::uint16_t cigarOps,
                  std::int32_t seqLength, qsizetype bodyBytes)
{
    QByteArray r;
    test::appendLE32(r, std::uint32_t(refID));
    test::appendLE32(r, std::uint32_t(pos));
    r.append(char(nameLength)).append(char(60)).append(char(0)).append(char(0));
    r.append(char(cigarOps & 0xff)).append(char(cigarOps >> 8)).append(char(0)).append(char(0));
    test::appendLE32(r, std::uint32_t(seqLength));
    test::appendLE32(r, 0xFFFFFFFFu);
    test::appendLE32(r, 0xFFFFFFFFu);
    test::appendLE32(r, 0);
    r.append("read", 4).append('\0');
    test::appendLE32(r, (std::uint32_t(4) << 4) | 0); // 4M
    r.append(QByteArray(2, char(0x12))).append(QByteArray(bodyBytes - 2, char(30))); // bases A C A C, quality 30
    return r;
}

QByteArray withLength(const QByteArray& body)
{
    QByteArray out;
    test::appendLE32(out, std::uint32_t(body.size()));
    return out + body;
}

} // namespace

TEST(BAMPileup, DamagedRecordsAndBlocksEndInAnError)
{
    test::TempDir dir;
    const QByteArray headerBlock = test::bgzfBlock(test::bamHeaderBytes("@HD\tVN:1.6\n", {{"chr1", 1000}}));
    const QByteArray good = record(0, 9, 5, 1, 4, 2 + 4);
    const auto recordStart = std::uint64_t(headerBlock.size()) << 16;

    auto write = [&](const QByteArray& records, bool endBlock = true) {
        const QByteArray recordBlock = test::bgzfBlock(records);
        test::writeBytes(dir / "c.bam", headerBlock + recordBlock + (endBlock ? test::bgzfEnd() : QByteArray()));
        QByteArray bai("BAI\1", 4);
        test::appendLE32(bai, 1);
        test::appendLE32(bai, 1); // one bin: 0, with one chunk over the record block
        test::appendLE32(bai, 0);
        test::appendLE32(bai, 1);
        test::appendLE64(bai, recordStart);
        test::appendLE64(bai, std::uint64_t(headerBlock.size() + recordBlock.size()) << 16);
        test::appendLE32(bai, 0);
        test::writeBytes(dir / "c.bam.bai", bai);
        return headerBlock.size() + recordBlock.size();
    };

    write(withLength(good));
    EXPECT_EQ(BAMPileup::pileup(dir / "c.bam", QStringLiteral("chr1"), 11).depth(), 1);

    QByteArray badSize = withLength(good);
    badSize[0] = char(0xff), badSize[1] = char(0xff), badSize[2] = char(0xff), badSize[3] = char(0x7f);
    const struct {
        const char* what;
        QByteArray records;
        const char* detail;
    } cases[] = {
        {"negative l_seq", withLength(record(0, 9, 5, 1, -4, 6)), "Ungültiger BAM-Datensatz."},
        {"l_seq past the record", withLength(record(0, 9, 5, 1, 1 << 30, 6)), "Ungültiger BAM-Datensatz."},
        {"CIGAR count past the record", withLength(record(0, 9, 5, 60000, 4, 6)), "Ungültiger BAM-Datensatz."},
        {"name length 0", withLength(record(0, 9, 0, 1, 4, 6)), "Ungültiger BAM-Datensatz."},
        {"position below -1", withLength(record(0, -9, 5, 1, 4, 6)), "Ungültiger BAM-Datensatz."},
        {"record length 2^31", badSize, "Ungültige Länge eines BAM-Datensatzes."},
        {"record length 20", QByteArray("\x14\0\0\0", 4) + QByteArray(20, '\0'),
         "Ungültige Länge eines BAM-Datensatzes."},
        {"data ends inside a record", withLength(good).chopped(3), "BGZF-Daten enden mitten in einem Datensatz."},
        {"data ends inside a length", withLength(good) + QByteArray("\x30\0", 2),
         "BGZF-Daten enden mitten in einem Datensatz."},
    };
    for (const auto& c : cases) {
        write(c.records);
        EXPECT_EQ(pileupError(dir / "c.bam", QStringLiteral("chr1"), 11), QString::fromUtf8(c.detail)) << c.what;
    }

    // A cut file and a flipped byte in the block that the index points to.
    const qsizetype size = write(withLength(good) + withLength(good));
    QByteArray bytes = test::readFile(dir / "c.bam");
    test::writeBytes(dir / "c.bam", bytes.left(size - 10));
    EXPECT_EQ(pileupError(dir / "c.bam", QStringLiteral("chr1"), 11), QStringLiteral("BGZF-Block abgeschnitten."));
    bytes[headerBlock.size() + 20] = char(bytes[headerBlock.size() + 20] ^ 0x20);
    test::writeBytes(dir / "c.bam", bytes);
    EXPECT_TRUE(pileupError(dir / "c.bam", QStringLiteral("chr1"), 11).startsWith(QStringLiteral("zlib-Fehler")));

    // Without the end block the file simply ends at a record boundary.
    write(withLength(good), false);
    EXPECT_EQ(BAMPileup::pileup(dir / "c.bam", QStringLiteral("chr1"), 11).depth(), 1);

    // Cut at a block boundary while the index still reaches into the blocks behind it.
    const QByteArray secondBlock = test::bgzfBlock(withLength(record(0, 10, 5, 1, 4, 2 + 4)));
    const qsizetype firstEnd = write(withLength(good));
    const QByteArray cut = test::readFile(dir / "c.bam").left(firstEnd);
    const qsizetype secondEnd = firstEnd + secondBlock.size();
    QByteArray bai = test::readFile(dir / "c.bam.bai");
    for (int i = 0; i < 8; ++i) // the chunk's end: behind the second record block
        bai[bai.size() - 12 + i] = char(((std::uint64_t(secondEnd) << 16) >> (8 * i)) & 0xFF);
    test::writeBytes(dir / "c.bam.bai", bai);
    test::writeBytes(dir / "c.bam", cut + secondBlock + test::bgzfEnd());
    EXPECT_EQ(BAMPileup::pileup(dir / "c.bam", QStringLiteral("chr1"), 11).reads.size(), 2u);
    test::writeBytes(dir / "c.bam", cut);
    EXPECT_EQ(pileupError(dir / "c.bam", QStringLiteral("chr1"), 11),
              QStringLiteral("BAM-Datei kürzer als vom .bai-Index angegeben."));
}

TEST(BAMPileup, RequestIdentity)
{
    const PileupRequest a{"/data/kit.bam", QStringLiteral("chrY"), 2887824, QStringLiteral("A")};
    PileupRequest b = a;
    EXPECT_EQ(a.id(), QStringLiteral("/data/kit.bam#chrY#2887824"));
    EXPECT_EQ(std::hash<PileupRequest>()(a), std::hash<PileupRequest>()(b));
    b.expectedDerived.reset();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), b.id());
    b.position = 2887825;
    EXPECT_NE(a.id(), b.id());
}
