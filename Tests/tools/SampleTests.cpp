// The invented family, judged from outside: the files must be what the outside tools and our own readers
// accept, and the truth must agree with the pedigree and with the genotypes written.

#include "engine/foundation/BEDParser.h"
#include "engine/haplogroups/MtAligner.h"
#include "engine/haplogroups/MtFixtures.h"
#include "engine/haplogroups/MtHaplogroupClassifier.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "engine/haplogroups/YSTR.h"
#include "engine/intake/FileScanner.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

QString str(const char* text)
{
    return QString::fromUtf8(text);
}
QString str(const QString& text)
{
    return text;
}
template <typename... Text>
QStringList args(const Text&... text)
{
    return QStringList{str(text)...};
}

QString tool()
{
    return QString::fromStdString((test::toolsDir() / "sorvid-sample").string());
}

test::ToolResult runSample(const fs::path& out, const QString& seed, QStringList extra = {})
{
    return test::runTool(tool(), args("--seed", seed, "--size", "small", "--out", QString::fromStdString(out.string()))
                                     + extra);
}

QJsonObject generate(const fs::path& out, const QString& seed = QStringLiteral("5"))
{
    const test::ToolResult result = runSample(out, seed);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QJsonDocument::fromJson(test::readFile(out / "truth.json")).object();
}

QJsonObject person(const QJsonObject& truth, const char* name)
{
    for (const QJsonValue& p : truth[u"people"].toArray())
        if (p[u"name"].toString() == str(name))
            return p.toObject();
    ADD_FAILURE() << "no person " << name;
    return {};
}

QJsonObject file(const QJsonObject& truth, const char* name, const char* type)
{
    for (const QJsonValue& f : person(truth, name)[u"files"].toArray())
        if (f[u"type"].toString() == str(type))
            return f.toObject();
    ADD_FAILURE() << name << " has no " << type;
    return {};
}

std::map<std::string, QByteArray> folderContent(const fs::path& root)
{
    std::map<std::string, QByteArray> content;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            content[fs::relative(entry.path(), root).string()] = test::readFile(entry.path());
    return content;
}

// A chip call as letters in alphabetical order, a single copy doubled; empty for a no-call.
struct Call {
    std::string chromosome;
    long long position = 0;
    std::string genotype;
};

std::string normalisedChromosome(const std::string& c)
{
    if (c == "23")
        return "X";
    if (c == "24")
        return "Y";
    if (c == "26")
        return "MT";
    return c;
}

// Reads any of the four chip layouts: comment lines, one header line, then rsid, chromosome, position and
// a genotype or two allele columns, tab- or comma-separated, with or without quotes.
std::map<std::string, Call> readChip(const QByteArray& bytes)
{
    std::map<std::string, Call> calls;
    for (QByteArray line : bytes.split('\n')) {
        line.replace('"', "");
        if (line.isEmpty() || line.startsWith('#') || line.toLower().startsWith("rsid"))
            continue;
        const QList<QByteArray> fields = line.split(line.contains('\t') ? '\t' : ',');
        if (fields.size() < 4)
            continue;
        std::string genotype = fields[3].toStdString();
        if (fields.size() >= 5)
            genotype += fields[4].toStdString();
        if (genotype.size() == 1)
            genotype += genotype;
        if (genotype == "--" || genotype == "00")
            genotype.clear();
        std::sort(genotype.begin(), genotype.end());
        calls[fields[0].toStdString()] = {normalisedChromosome(fields[1].toStdString()), fields[2].toLongLong(),
                                          genotype};
    }
    return calls;
}

std::map<std::string, Call> readKit(const fs::path& root, const QJsonObject& truth, const char* name)
{
    return readChip(test::readFile(root / file(truth, name, "chip")[u"path"].toString().toStdString()));
}

std::set<std::string> miscalled(const QJsonObject& truth, const char* name)
{
    std::set<std::string> out;
    for (const QJsonValue& m : file(truth, name, "chip")[u"miscalls"].toArray())
        out.insert(m[u"rsid"].toString().toStdString());
    return out;
}

const QJsonObject* pairOf(const QJsonArray& pairs, const char* a, const char* b, QJsonObject& storage)
{
    for (const QJsonValue& p : pairs)
        if ((p[u"a"].toString() == str(a) && p[u"b"].toString() == str(b))
            || (p[u"a"].toString() == str(b) && p[u"b"].toString() == str(a))) {
            storage = p.toObject();
            return &storage;
        }
    return nullptr;
}

bool inside(const QJsonArray& segments, const Call& call)
{
    for (const QJsonValue& s : segments)
        if (s[u"chromosome"].toString().toStdString() == call.chromosome && s[u"start"].toDouble() <= call.position
            && call.position <= s[u"end"].toDouble())
            return true;
    return false;
}

bool isAutosome(const std::string& chromosome)
{
    return chromosome != "X" && chromosome != "Y" && chromosome != "MT";
}

// The reference from first to last (1-based, both included) with differences in the phylogeny's notation
// applied: "263G" replaces a base, "498d" drops it, "315.1C" inserts bases after it.
QByteArray expectedSequence(const QByteArray& reference, const std::vector<std::string>& differences, int first,
                            int last)
{
    std::map<int, char> replaced;
    std::map<int, std::string> inserted;
    for (const std::string& d : differences) {
        const std::size_t digits = d.find_first_not_of("0123456789");
        const int position = std::stoi(d.substr(0, digits));
        if (d[digits] == '.')
            inserted[position] = d.substr(d.find_first_not_of("0123456789", digits + 1));
        else
            replaced[position] = d[digits];
    }
    QByteArray out;
    for (int p = first; p <= last; ++p) {
        const char base = replaced.count(p) ? replaced[p] : reference[p - 1];
        if (base != 'd')
            out += base;
        if (inserted.count(p))
            out += QByteArray::fromStdString(inserted[p]);
    }
    return out;
}

} // namespace

TEST(Sample, SameSeedSameBytesOtherSeedOtherFamily)
{
    test::TempDir one, two, three;
    generate(one.path(), str("42"));
    generate(two.path(), QStringLiteral("42"));
    generate(three.path(), QStringLiteral("43"));
    const auto first = folderContent(one.path());
    EXPECT_EQ(first.size(), 54u);
    EXPECT_TRUE(first == folderContent(two.path()));
    const auto other = folderContent(three.path());
    EXPECT_NE(first.at("truth.json"), other.at("truth.json"));
    // The marker set is fixed; only the family changes with the seed.
    EXPECT_NE(first.at("Jonas/B100212_Autosomal_o37_Results_20230919.csv"),
              other.at("Jonas/B100212_Autosomal_o37_Results_20230919.csv"));

    // One folder per person, nothing hidden; beside them only the truth and the family tree.
    const std::set<std::string> beside{"truth.json", "family-tree.ged", "family-tree-gramps.xml", "family-tree.gramps"};
    for (const auto& [path, bytes] : first) {
        EXPECT_EQ(path.find("/."), std::string::npos) << path;
        EXPECT_TRUE(beside.count(path) || path.find('/') != std::string::npos) << path;
    }
}

TEST(Sample, RefusesAFolderInUseUnlessForcedAndBadArguments)
{
    test::TempDir dir;
    test::writeFile(dir / "notes.txt", "mine");
    const test::ToolResult refused = runSample(dir.path(), QStringLiteral("1"));
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_FALSE(fs::exists(dir / "truth.json"));
    EXPECT_EQ(test::readFile(dir / "notes.txt"), QByteArray("mine"));

    const test::ToolResult forced = runSample(dir.path(), QStringLiteral("1"), {QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_TRUE(fs::exists(dir / "truth.json"));

    test::TempDir empty;
    for (const QStringList& bad : {args("--seed", "x", "--out", QString::fromStdString(empty.path().string())),
                                   args("--seed", "1", "--size", "huge", "--out", "x"), args("--seed", "1")})
        EXPECT_NE(test::runTool(tool(), bad).exitCode, 0) << bad.join(u' ').toStdString();
}

TEST(Sample, TruthFollowsThePedigree)
{
    test::TempDir dir;
    const QJsonObject truth = generate(dir.path());
    const QJsonArray pairs = truth[u"pairs"].toArray();
    ASSERT_EQ(pairs.size(), 15 * 14 / 2);

    std::map<QString, int> seen;
    for (const QJsonValue& value : pairs) {
        const QJsonObject pair = value.toObject();
        const QString relation = pair[u"relationship"].toString();
        const double half = pair[u"halfIdenticalCM"].toDouble();
        const double full = pair[u"fullyIdenticalCM"].toDouble();
        ++seen[relation];
        const std::string what = (pair[u"a"].toString() + u' ' + pair[u"b"].toString() + u' ' + relation).toStdString();
        if (relation == QStringLiteral("parent-child")) {
            EXPECT_GE(half, 3400) << what;
            EXPECT_EQ(full, 0) << what;
        } else if (relation == QStringLiteral("full-siblings")) {
            EXPECT_GT(full, 300) << what;
            EXPECT_GT(half, 2000) << what;
            EXPECT_LT(half, 3200) << what;
        } else if (relation == QStringLiteral("half-siblings") || relation == QStringLiteral("grandparent-grandchild")
                   || relation == QStringLiteral("avuncular")) {
            EXPECT_GT(half, 1000) << what;
            EXPECT_LT(half, 2700) << what;
            EXPECT_EQ(full, 0) << what;
        } else if (relation == QStringLiteral("first-cousins")) {
            EXPECT_GT(half, 250) << what;
            EXPECT_LT(half, 1700) << what;
        } else {
            EXPECT_EQ(relation, QStringLiteral("unrelated"));
            EXPECT_EQ(half, 0) << what;
            EXPECT_EQ(pair[u"xHalfIdenticalCM"].toDouble(), 0) << what;
        }

        // Segments lie on their chromosome, in order, and add up to the totals.
        double sum = 0;
        QString lastChromosome;
        double lastEnd = 0;
        for (const QJsonValue& s : pair[u"halfIdentical"].toArray()) {
            EXPECT_LE(s[u"start"].toDouble(), s[u"end"].toDouble());
            if (s[u"chromosome"].toString() == lastChromosome) {
                EXPECT_GT(s[u"start"].toDouble(), lastEnd + 1) << what; // maximal runs never touch
            }
            lastChromosome = s[u"chromosome"].toString();
            lastEnd = s[u"end"].toDouble();
            if (lastChromosome != QStringLiteral("X"))
                sum += s[u"cM"].toDouble();
        }
        EXPECT_NEAR(sum, half, 0.01 * (1 + pair[u"halfIdentical"].toArray().size())) << what;
    }
    EXPECT_EQ(seen[QStringLiteral("parent-child")], 16);
    EXPECT_EQ(seen[QStringLiteral("full-siblings")], 3);
    EXPECT_EQ(seen[QStringLiteral("half-siblings")], 2);
    EXPECT_EQ(seen[QStringLiteral("first-cousins")], 3);

    // X by sex, Y from father to son, mtDNA from the mother.
    QJsonObject storage;
    EXPECT_EQ((*pairOf(pairs, "Peter", "Jonas", storage))[u"xHalfIdenticalCM"].toDouble(), 0);
    EXPECT_DOUBLE_EQ((*pairOf(pairs, "Peter", "Emma", storage))[u"xHalfIdenticalCM"].toDouble(), 180);
    EXPECT_DOUBLE_EQ((*pairOf(pairs, "Claire", "Jonas", storage))[u"xHalfIdenticalCM"].toDouble(), 180);
    EXPECT_EQ(person(truth, "Jonas")[u"yLineage"].toString(), QStringLiteral("Heinrich"));
    EXPECT_EQ(person(truth, "Noah")[u"yLineage"].toString(), QStringLiteral("Marc"));
    EXPECT_TRUE(person(truth, "Emma")[u"yLineage"].isNull());
    EXPECT_EQ(person(truth, "Jonas")[u"mtLineage"].toString(), QStringLiteral("Johanna"));
    EXPECT_EQ(person(truth, "Noah")[u"mtLineage"].toString(), QStringLiteral("Margarete"));
}

TEST(Sample, GenotypesAgreeWithTheTruth)
{
    test::TempDir dir;
    const QJsonObject truth = generate(dir.path());
    const QJsonArray pairs = truth[u"pairs"].toArray();
    const auto peter = readKit(dir.path(), truth, "Peter");
    const auto jonas = readKit(dir.path(), truth, "Jonas");
    const auto emma = readKit(dir.path(), truth, "Emma");
    const auto viktor = readKit(dir.path(), truth, "Viktor");
    const auto lea = readKit(dir.path(), truth, "Lea");
    ASSERT_EQ(double(peter.size()), truth[u"markers"][u"count"].toDouble());
    std::set<std::string> wrong = miscalled(truth, "Peter");
    for (const char* name : {"Jonas", "Emma", "Viktor", "Lea"})
        for (const std::string& rsid : miscalled(truth, name))
            wrong.insert(rsid);

    // A parent and child are never opposite homozygotes; a stranger often is.
    auto opposite = [&](
                        const std::map<std::string, Call>& a, const std::map<std::string, Call>& b,
                        const std::function<bool(const Call&)>& where = [](const Call&) { return true; }) {
        int count = 0;
        for (const auto& [rsid, call] : a) {
            const std::string& other = b.at(rsid).genotype;
            if (!isAutosome(call.chromosome) || call.genotype.empty() || other.empty() || wrong.count(rsid)
                || !where(call))
                continue;
            if (call.genotype[0] == call.genotype[1] && other[0] == other[1] && call.genotype != other)
                ++count;
        }
        return count;
    };
    EXPECT_EQ(opposite(peter, jonas), 0);
    EXPECT_GT(opposite(peter, viktor), 1000);

    // Half siblings share one copy exactly inside their half-identical segments: no opposite homozygotes
    // there, and many outside.
    QJsonObject halfPair;
    const QJsonArray halfIdentical = (*pairOf(pairs, "Jonas", "Lea", halfPair))[u"halfIdentical"].toArray();
    EXPECT_EQ(opposite(jonas, lea, [&](const Call& call) { return inside(halfIdentical, call); }), 0);
    EXPECT_GT(opposite(jonas, lea, [&](const Call& call) { return !inside(halfIdentical, call); }), 200);

    // Where full siblings share both copies, their genotypes are the same.
    QJsonObject storage;
    const QJsonArray fullyIdentical = (*pairOf(pairs, "Jonas", "Emma", storage))[u"fullyIdentical"].toArray();
    int compared = 0, differing = 0;
    for (const auto& [rsid, call] : jonas) {
        const std::string& other = emma.at(rsid).genotype;
        if (!isAutosome(call.chromosome) || call.genotype.empty() || other.empty() || wrong.count(rsid)
            || !inside(fullyIdentical, call))
            continue;
        ++compared;
        differing += call.genotype != other;
    }
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differing, 0);

    // The miscalls are written as the truth says.
    for (const QJsonValue& m : file(truth, "Jonas", "chip")[u"miscalls"].toArray()) {
        std::string written = m[u"written"].toString().toStdString();
        std::sort(written.begin(), written.end());
        EXPECT_EQ(jonas.at(m[u"rsid"].toString().toStdString()).genotype, written);
    }
    EXPECT_GT(file(truth, "Jonas", "chip")[u"miscalls"].toArray().size(), 0);

    // A woman's file has rows for Y, all without a call; a man's X and Y calls are single copies.
    const auto emmaY = std::count_if(emma.begin(), emma.end(), [](const auto& entry) {
        return entry.second.chromosome == "Y" && entry.second.genotype.empty();
    });
    EXPECT_EQ(double(emmaY), truth[u"markers"][u"perChromosome"][u"Y"].toDouble());
    for (const auto& [rsid, call] : jonas)
        if ((call.chromosome == "X" || call.chromosome == "Y") && !call.genotype.empty() && !wrong.count(rsid)) {
            ASSERT_EQ(call.genotype[0], call.genotype[1]) << rsid;
        }
}

TEST(Sample, BamAndIndexJudgedBySamtools)
{
    SORVID_REQUIRE_TOOL("samtools");
    test::TempDir dir;
    const QJsonObject truth = generate(dir.path());
    const QJsonObject bamTruth = file(truth, "Peter", "bam");
    const QString bam = QString::fromStdString((dir / bamTruth[u"path"].toString().toStdString()).string());

    EXPECT_EQ(test::runTool(str("samtools"), args("quickcheck", "-v", bam)).exitCode, 0);

    const test::ToolResult stats = test::runTool(str("samtools"), args("idxstats", bam));
    ASSERT_EQ(stats.exitCode, 0) << stats.err.toStdString();
    std::map<QString, QStringList> rows;
    for (const QByteArray& line : stats.out.split('\n'))
        if (!line.isEmpty()) {
            const QStringList fields = QString::fromUtf8(line).split(u'\t');
            rows[fields[0]] = fields;
        }
    ASSERT_EQ(rows.size(), 26u); // 25 references and the line of reads without coordinate
    EXPECT_EQ(rows[QStringLiteral("Y")][2].toDouble(), bamTruth[u"mapped"][u"Y"].toDouble());
    EXPECT_EQ(rows[QStringLiteral("Y")][3].toDouble(), bamTruth[u"unmappedPlaced"][u"Y"].toDouble());
    EXPECT_EQ(rows[QStringLiteral("*")][3].toDouble(), bamTruth[u"unplaced"].toDouble());
    EXPECT_EQ(rows[QStringLiteral("1")][1], QStringLiteral("249250621"));
    EXPECT_EQ(rows[QStringLiteral("1")][2], QStringLiteral("0"));

    // Every record reads back, in order, and the bases at the known sites are the person's.
    const test::ToolResult view = test::runTool(str("samtools"), args("view", bam));
    ASSERT_EQ(view.exitCode, 0) << view.err.toStdString();
    std::map<long long, int> depth, overlapping;
    std::map<long long, std::set<char>> basesAt;
    int mappedInFirstHalf = 0;
    constexpr long long halfOfY = 15000000;
    std::set<long long> sites;
    for (const QJsonValue& s : bamTruth[u"sites"].toArray())
        sites.insert((long long)s[u"position"].toDouble());
    int records = 0;
    long long lastPosition = 0;
    std::set<char> operations;
    for (const QByteArray& line : view.out.split('\n')) {
        if (line.isEmpty())
            continue;
        ++records;
        const QList<QByteArray> f = line.split('\t');
        const long long position = f[3].toLongLong();
        if (f[2] == "*")
            continue;
        EXPECT_GE(position, lastPosition);
        lastPosition = position;
        if (f[5] == "*")
            continue;
        // Walk the CIGAR to find which read base lies on each known site.
        long long ref = position;
        int read = 0, length = 0;
        for (char c : f[5]) {
            if (std::isdigit(static_cast<unsigned char>(c))) {
                length = length * 10 + (c - '0');
                continue;
            }
            operations.insert(c);
            if (c == 'M')
                for (int i = 0; i < length; ++i, ++ref, ++read)
                    if (sites.count(ref)) {
                        ++depth[ref];
                        basesAt[ref].insert(f[9][read]);
                    }
            if (c == 'I' || c == 'S')
                read += length;
            if (c == 'D')
                ref += length;
            length = 0;
        }
        for (auto it = sites.lower_bound(position); it != sites.end() && *it < ref; ++it)
            ++overlapping[*it];
        mappedInFirstHalf += position <= halfOfY;
    }
    EXPECT_EQ(records, bamTruth[u"records"].toInt());
    EXPECT_EQ(operations, (std::set<char>{'D', 'I', 'M', 'S'}));
    for (const QJsonValue& s : bamTruth[u"sites"].toArray()) {
        const long long position = (long long)s[u"position"].toDouble();
        EXPECT_EQ(depth[position], s[u"depth"].toInt()) << position;
        EXPECT_EQ(basesAt[position], std::set<char>{s[u"base"].toString().toLatin1()[0]}) << position;
        // The index finds the same reads as the full walk.
        const QString region = QStringLiteral("Y:%1-%1").arg(position);
        const test::ToolResult indexed = test::runTool(str("samtools"), args("view", "-c", "-F", "4", bam, region));
        EXPECT_EQ(indexed.out.trimmed().toInt(), overlapping[position]) << position;
    }
    const test::ToolResult half =
        test::runTool(str("samtools"), args("view", "-c", "-F", "4", bam, QStringLiteral("Y:1-%1").arg(halfOfY)));
    EXPECT_EQ(half.out.trimmed().toInt(), mappedInFirstHalf);
}

TEST(Sample, VcfBedAndZipJudgedByTheirTools)
{
    SORVID_REQUIRE_TOOL("bcftools");
    SORVID_REQUIRE_TOOL("bedtools");
    SORVID_REQUIRE_TOOL("unzip");
    test::TempDir dir;
    const QJsonObject truth = generate(dir.path());

    const QJsonObject vcfTruth = file(truth, "Peter", "vcf");
    const QString vcf = QString::fromStdString((dir / vcfTruth[u"path"].toString().toStdString()).string());
    const test::ToolResult view = test::runTool(str("bcftools"), args("view", "-H", vcf));
    EXPECT_EQ(view.exitCode, 0) << view.err.toStdString();
    EXPECT_TRUE(view.err.isEmpty()) << view.err.toStdString();
    const test::ToolResult query =
        test::runTool(str("bcftools"), args("query", "-f", "%CHROM\t%POS\t%ID\t%REF\t%ALT[\t%GT]\n", vcf));
    ASSERT_EQ(query.exitCode, 0) << query.err.toStdString();

    // The VCF's calls are the person's true calls, so they agree with the chip wherever the chip called right.
    const auto chip = readKit(dir.path(), truth, "Peter");
    const std::set<std::string> wrong = miscalled(truth, "Peter");
    int lines = 0, compared = 0, differing = 0;
    for (const QByteArray& line : query.out.split('\n')) {
        if (line.isEmpty())
            continue;
        ++lines;
        const QList<QByteArray> f = line.split('\t');
        EXPECT_TRUE(f[5].contains('1')) << "a site without an alternative allele: " << line.toStdString();
        std::string genotype;
        for (char allele : f[5])
            if (allele == '0' || allele == '1')
                genotype.push_back(allele == '0' ? f[3][0] : f[4][0]);
        if (genotype.size() == 1)
            genotype += genotype;
        std::sort(genotype.begin(), genotype.end());
        const Call& call = chip.at(f[2].toStdString());
        EXPECT_EQ(QByteArray::fromStdString(call.chromosome), f[0]);
        if (call.genotype.empty() || wrong.count(f[2].toStdString()))
            continue;
        ++compared;
        differing += genotype != call.genotype;
    }
    EXPECT_EQ(lines, vcfTruth[u"sites"].toInt());
    EXPECT_GT(compared, lines * 9 / 10);
    EXPECT_EQ(differing, 0);

    const QJsonObject bedTruth = file(truth, "Peter", "bed");
    const test::ToolResult merged = test::runTool(
        str("bedtools"),
        args("merge", "-i", QString::fromStdString((dir / bedTruth[u"path"].toString().toStdString()).string())));
    EXPECT_EQ(merged.exitCode, 0) << merged.err.toStdString();
    EXPECT_EQ(merged.out.count('\n'), bedTruth[u"regions"].toInt());
    // Our own reader takes the same regions.
    const BedContent bed = std::get<BedContent>(
        BEDParser().read(dir / bedTruth[u"path"].toString().toStdString(), noProgress, [] { return false; }).value);
    EXPECT_EQ(int(bed.regions.size()), bedTruth[u"regions"].toInt());
    ASSERT_GE(bed.summary.headerAttributes.size(), 2u);
    EXPECT_EQ(bed.summary.headerAttributes[1].second,
              QString::number(bedTruth[u"totalSpan"].toInteger()) + QStringLiteral(" bp"));

    const QJsonObject zipTruth = file(truth, "Sabine", "chip");
    const QString zip = QString::fromStdString((dir / zipTruth[u"path"].toString().toStdString()).string());
    const test::ToolResult listing = test::runTool(str("unzip"), args("-l", zip));
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_TRUE(listing.out.contains("AncestryDNA.txt"));
    const test::ToolResult content = test::runTool(str("unzip"), args("-p", zip, "AncestryDNA.txt"));
    ASSERT_EQ(content.exitCode, 0);
    EXPECT_EQ(double(readChip(content.out).size()), truth[u"markers"][u"count"].toDouble());
    EXPECT_TRUE(content.out.contains("\nrsid\tchromosome\tposition\tallele1\tallele2\n"));
}

TEST(Sample, MtSequencesFollowTheMaternalLine)
{
    test::TempDir dir;
    const QJsonObject truth = generate(dir.path());
    const QByteArray reference = truth[u"mtReference"].toString().toLatin1();
    ASSERT_EQ(reference.size(), 16569);

    // Every file holds the reference with the differences its truth lists, over the ranges it covers, one
    // record a range.
    std::map<std::string, QByteArray> sequences;
    int files = 0;
    for (const QJsonValue& p : truth[u"people"].toArray())
        for (const QJsonValue& f : p[u"files"].toArray()) {
            if (f[u"type"].toString() != QStringLiteral("fasta"))
                continue;
            ++files;
            const std::string who = p[u"name"].toString().toStdString();
            std::vector<QByteArray> records;
            for (const QByteArray& line : test::readFile(dir / f[u"path"].toString().toStdString()).split('\n')) {
                if (line.startsWith('>'))
                    records.emplace_back();
                else if (!records.empty())
                    records.back() += line;
            }
            std::vector<std::string> mutations;
            for (const QJsonValue& m : f[u"mutations"].toArray())
                mutations.push_back(m.toString().toStdString());
            const QJsonArray covered = f[u"covered"].toArray();
            ASSERT_EQ(records.size(), std::size_t(covered.size())) << who;
            for (qsizetype r = 0; r < covered.size(); ++r)
                EXPECT_EQ(records[std::size_t(r)],
                          expectedSequence(reference, mutations, covered[r][0].toInt(), covered[r][1].toInt()))
                    << who << " record " << r;
            sequences[who] = records.front();
            for (const QJsonValue& m : f[u"privateMutations"].toArray())
                EXPECT_TRUE(std::count(mutations.begin(), mutations.end(), m.toString().toStdString())) << who;
        }
    EXPECT_EQ(files, 6);
    // A mother and her child carry one sequence.
    EXPECT_EQ(sequences.at("Claire"), sequences.at("Emma"));
    EXPECT_EQ(sequences.at("Sabine"), sequences.at("Noah"));
    EXPECT_NE(sequences.at("Claire"), sequences.at("Sabine"));
    EXPECT_GE(file(truth, "Claire", "fasta")[u"privateMutations"].toArray().size(), 2);

    // The chip's mtDNA calls read the bases of the sequence, also where the line differs from the reference.
    for (const char* name : {"Claire", "Noah", "Viktor"}) {
        std::map<long long, char> changed;
        for (const QJsonValue& m : file(truth, name, "fasta")[u"mutations"].toArray()) {
            const std::string text = m.toString().toStdString();
            const std::size_t digits = text.find_first_not_of("0123456789");
            if (text[digits] != '.')
                changed[std::stoll(text.substr(0, digits))] = text[digits];
        }
        const auto chip = readKit(dir.path(), truth, name);
        const std::set<std::string> wrong = miscalled(truth, name);
        int compared = 0, derived = 0;
        for (const auto& [rsid, call] : chip)
            if (call.chromosome == "MT" && !call.genotype.empty() && !wrong.count(rsid)) {
                ++compared;
                const auto it = changed.find(call.position);
                const char base = it == changed.end() ? reference[int(call.position - 1)] : it->second;
                derived += it != changed.end();
                EXPECT_EQ(call.genotype[0], base) << name << ' ' << rsid;
            }
        EXPECT_GT(compared, 50) << name;
        if (PhyloTreeMT::shared().nodeCount() > 0) {
            EXPECT_GT(derived, 5) << name;
        }
    }
}

TEST(Sample, FileTableListsEveryFileWithItsKind)
{
    test::TempDir dir;
    const QJsonObject truth = generate(dir.path());
    const auto summaries = FileScanner::scan(dir.path());
    ASSERT_TRUE(summaries);
    std::map<QString, const DNAFileSummary*> byPath;
    for (const DNAFileSummary& s : *summaries)
        byPath[s.owner + u'/' + s.name] = &s;

    struct Expected {
        const char* type;
        const char* layout; // nullptr for any
        DNAFileKind kind;
        const char* typeCode;
        bool snpList; // what the Y haplogroup card takes
    };
    const Expected table[] = {
        {"fasta", nullptr, DNAFileKind::mitochondrial, "mtDNA", false},
        {"ysnp", "namedVariants", DNAFileKind::yDNA, "Big Y", true},
        {"ysnp", "snpResults", DNAFileKind::yDNA, "Y-SNP", true},
        {"ystr", nullptr, DNAFileKind::yDNA, "Y-STR", false},
    };
    int checked = 0;
    for (const QJsonValue& p : truth[u"people"].toArray())
        for (const QJsonValue& f : p[u"files"].toArray())
            for (const Expected& e : table) {
                if (f[u"type"].toString() != str(e.type) || (e.layout && f[u"layout"].toString() != str(e.layout)))
                    continue;
                const std::string path = f[u"path"].toString().toStdString();
                const DNAFileSummary* s = byPath[f[u"path"].toString()];
                ASSERT_TRUE(s) << path;
                EXPECT_EQ(s->kind, e.kind) << path;
                EXPECT_EQ(s->typeCode(), str(e.typeCode)) << path;
                EXPECT_EQ(YHaplogroupClassifier::isSNPNameList(*s), e.snpList) << path;
                ++checked;
            }
    EXPECT_EQ(checked, 6 + 5 + 7);
}

TEST(Sample, MtFilesClassifyToTheHaplogroupOfTheMaternalLine)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    test::TempDir dir;
    const QJsonObject truth = generate(dir.path());
    for (const QJsonValue& p : truth[u"people"].toArray()) {
        // The haplogroup comes from the mother.
        if (!p[u"mother"].isNull()) {
            EXPECT_EQ(p[u"mtHaplogroup"], person(truth, p[u"mother"].toString().toUtf8().constData())[u"mtHaplogroup"]);
        }
        for (const QJsonValue& f : p[u"files"].toArray()) {
            if (f[u"type"].toString() != QStringLiteral("fasta"))
                continue;
            const std::string what = f[u"path"].toString().toStdString();
            EXPECT_EQ(f[u"haplogroup"], p[u"mtHaplogroup"]) << what;
            const int expected = tree.index.value(f[u"haplogroup"].toString(), -1);
            ASSERT_GE(expected, 0) << what;

            const MtSampleProfile profile = MtAligner::profile(dir / f[u"path"].toString().toStdString());
            std::vector<std::string> listed;
            for (const QJsonValue& m : f[u"mutations"].toArray())
                listed.push_back(m.toString().toStdString());
            EXPECT_EQ(profile.mutations, listed) << what;

            // The branch, or one with its states at every position the file covers, with nothing missing;
            // the line's private mutations are the only extras.
            const MtHaplogroupResult result = MtHaplogroupClassifier::classify(profile);
            const int found = tree.index.value(result.best.name, -1);
            auto coveredStates = [&](int node) {
                std::set<std::string> states;
                for (const MtState& state : tree.expected(node))
                    if (profile.covered.contains(state.position))
                        states.insert(state.text());
                return states;
            };
            EXPECT_EQ(coveredStates(found), coveredStates(expected))
                << what << " came out as " << result.best.name.toStdString();
            if (profile.covered.count() == 16569 - 1) {
                EXPECT_EQ(result.best.name, f[u"haplogroup"].toString()) << what;
            }
            EXPECT_TRUE(result.best.missing.empty()) << what;
            std::vector<std::string> privateMutations;
            for (const QJsonValue& m : f[u"privateMutations"].toArray())
                privateMutations.push_back(m.toString().toStdString());
            EXPECT_EQ(result.best.extra, privateMutations) << what;
        }
    }
}

TEST(Sample, YListsClassifyToThePaternalLineAndAgreeWithTheChips)
{
    test::TempDir dir;
    const QJsonObject truth = generate(dir.path());
    const YTree& tree = YTree::backbone();
    int lists = 0;
    for (const QJsonValue& p : truth[u"people"].toArray()) {
        if (!p[u"father"].isNull() && p[u"sex"].toString() == QStringLiteral("male")) {
            EXPECT_EQ(p[u"yHaplogroup"], person(truth, p[u"father"].toString().toUtf8().constData())[u"yHaplogroup"]);
        }
        for (const QJsonValue& f : p[u"files"].toArray()) {
            if (f[u"type"].toString() != QStringLiteral("ysnp"))
                continue;
            ++lists;
            const fs::path path = dir / f[u"path"].toString().toStdString();
            const std::string what = path.filename().string();
            const std::map<QString, bool> states = YHaplogroupClassifier::snpStates(path);
            // Rows name an SNP with its other names joined by "/", each taking the row's result.
            std::map<QString, bool> expectedStates;
            for (const bool isDerived : {true, false})
                for (const QJsonValue& names : f[isDerived ? u"derived" : u"ancestral"].toArray())
                    for (const QString& name : names.toString().split(u'/'))
                        expectedStates[name] = isDerived;
            EXPECT_EQ(states, expectedStates) << what;

            const auto result = YHaplogroupClassifier::classify(YHaplogroupClassifier::derivedSNPNames(path), tree);
            ASSERT_TRUE(result) << what;
            EXPECT_EQ(result->haplogroup, p[u"yHaplogroup"].toString()) << what;
            EXPECT_EQ(result->offPathHits, 0) << what;
            EXPECT_EQ(result->path.back().name, f[u"haplogroup"].toString()) << what;
        }
    }
    EXPECT_EQ(lists, 5);

    // Every man's chip reads the derived allele exactly at the named SNPs of his own line.
    std::map<QString, QSet<QString>> lineSNPs;
    for (const QJsonValue& line : truth[u"lineages"][u"paternal"].toArray())
        for (const QJsonValue& step : line[u"path"].toArray())
            for (const QJsonValue& snp : step[u"snps"].toArray())
                lineSNPs[line[u"haplogroup"].toString()].insert(snp.toString());
    const QJsonObject ySNPs = truth[u"markers"][u"ySNPs"].toObject();
    EXPECT_GE(ySNPs.size(), 4);
    for (const char* name : {"Heinrich", "Jonas", "Lukas", "Noah", "Viktor"}) {
        const auto chip = readKit(dir.path(), truth, name);
        const std::set<std::string> wrong = miscalled(truth, name);
        const QSet<QString>& own = lineSNPs[person(truth, name)[u"yHaplogroup"].toString()];
        int compared = 0;
        for (auto it = ySNPs.begin(); it != ySNPs.end(); ++it) {
            const std::string rsid = it.value()[u"rsid"].toString().toStdString();
            const Call& call = chip.at(rsid);
            EXPECT_EQ(call.chromosome, "Y");
            EXPECT_EQ(call.position, (long long)it.value()[u"position"].toDouble());
            if (call.genotype.empty() || wrong.count(rsid))
                continue;
            ++compared;
            const QString allele = it.value()[own.contains(it.key()) ? u"derived" : u"ancestral"].toString();
            EXPECT_EQ(QString::fromStdString(call.genotype), allele + allele) << name << ' ' << it.key().toStdString();
        }
        EXPECT_GT(compared, ySNPs.size() * 9 / 10) << name;
    }

    // A named-variants list gives each SNP at its marker, with the marker's alleles.
    for (const QString& line :
         QString::fromUtf8(test::readFile(dir / file(truth, "Peter", "ysnp")[u"path"].toString().toStdString()))
             .split(u'\n', Qt::SkipEmptyParts)
             .mid(1)) {
        const QStringList f = line.split(u',');
        ASSERT_EQ(f.size(), 5);
        const QJsonObject marker = ySNPs[f[0]].toObject();
        EXPECT_EQ(f[1].toDouble(), marker[u"position"].toDouble()) << f[0].toStdString();
        EXPECT_EQ(f[3], marker[u"ancestral"].toString());
        EXPECT_EQ(f[4], marker[u"derived"].toString());
    }
}

TEST(Sample, YSTRTablesGiveRelativesTheirFewStepsAndStrangersMany)
{
    test::TempDir dir;
    const QJsonObject truth = generate(dir.path());
    std::map<std::string, fs::path> tables;
    std::set<QString> layouts;
    for (const QJsonValue& p : truth[u"people"].toArray())
        for (const QJsonValue& f : p[u"files"].toArray()) {
            if (f[u"type"].toString() != QStringLiteral("ystr"))
                continue;
            const fs::path path = dir / f[u"path"].toString().toStdString();
            tables[p[u"name"].toString().toStdString()] = path;
            layouts.insert(f[u"layout"].toString());
            const std::vector<YSTRProfile> profiles = YSTRParser::parse(path);
            ASSERT_EQ(profiles.size(), 1u) << path;
            EXPECT_EQ(profiles[0].panelName(), QStringLiteral("Y-37"));
            const QJsonObject markers = f[u"markers"].toObject();
            ASSERT_EQ(profiles[0].markers.size(), std::size_t(markers.size()));
            for (const YSTRMarker& marker : profiles[0].markers) {
                bool found = false;
                for (auto it = markers.begin(); it != markers.end(); ++it)
                    if (it.key().toUpper() == marker.marker) {
                        found = true;
                        EXPECT_EQ(marker.value, QString::number(it.value().toInt())) << marker.marker.toStdString();
                    }
                EXPECT_TRUE(found) << marker.marker.toStdString();
            }
            if (f[u"layout"].toString() == QStringLiteral("rowPerKit")) {
                EXPECT_EQ(profiles[0].kit, f[u"kitNumber"].toString());
            }
        }
    EXPECT_EQ(layouts, (std::set<QString>{QStringLiteral("rowPerKit"), QStringLiteral("transposed")}));
    ASSERT_EQ(tables.size(), 7u);

    // Steps between two men of one line: those of every man below their common paternal ancestor.
    auto fatherOf = [&](const std::string& name) {
        const QJsonValue father = person(truth, name.c_str())[u"father"];
        return father.isNull() ? std::string() : father.toString().toStdString();
    };
    auto chain = [&](std::string name) {
        std::vector<std::string> out;
        for (; !name.empty(); name = fatherOf(name))
            out.push_back(name);
        return out;
    };
    int relatedPairs = 0;
    for (const auto& [a, fileA] : tables)
        for (const auto& [b, fileB] : tables) {
            if (a >= b)
                continue;
            const YSTRComparison comparison = YSTRComparer::compare(fileA, fileB);
            ASSERT_EQ(comparison.entries.size(), 1u);
            const YSTRComparisonEntry& entry = comparison.entries[0];
            EXPECT_EQ(entry.compared, 37);
            const std::vector<std::string> upA = chain(a), upB = chain(b);
            const auto common = std::find_first_of(upA.begin(), upA.end(), upB.begin(), upB.end());
            const std::string pair = a + " and " + b;
            if (common == upA.end()) {
                EXPECT_EQ(entry.relationshipKey(), QStringLiteral("ystr.notRelated")) << pair;
                EXPECT_GE(entry.distance, 5) << pair;
                continue;
            }
            ++relatedPairs;
            std::int64_t steps = 0;
            for (const auto* up : {&upA, &upB})
                for (const std::string& man : *up) {
                    if (man == *common)
                        break;
                    steps += person(truth, man.c_str())[u"ystrSteps"].toArray().size();
                }
            EXPECT_GE(steps, 1) << pair;
            EXPECT_EQ(entry.distance, steps) << pair;
            EXPECT_EQ(entry.relationshipKey(), QStringLiteral("ystr.related")) << pair;
        }
    EXPECT_EQ(relatedPairs, 4); // Heinrich, Peter and Jonas; Willem and Lukas
}
