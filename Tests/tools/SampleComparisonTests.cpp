// The autosomal comparison judged against the invented family, whose true shared segments are known:
// every pair of kits of different vendors is named rightly with its shared centiMorgans within 3 % of
// the true segments of 7 cM and more, the same person is found across chip, genome VCF and builds, and
// the probe prints what the engine computes.

#include "engine/comparison/ComparisonEngine.h"
#include "engine/coordinates/LiftOverChain.h"
#include "engine/foundation/ZlibInflate.h"
#include "engine/intake/CompareCategory.h"
#include "engine/intake/FileScanner.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

/// What the comparison must name each relationship of the family's truth.
std::string_view expectedKey(const QString& relationship)
{
    if (relationship == u"parent-child")
        return "rel.parentChild";
    if (relationship == u"full-siblings")
        return "rel.fullSibling";
    if (relationship == u"half-siblings" || relationship == u"avuncular" || relationship == u"grandparent-grandchild")
        return "rel.secondDegree";
    if (relationship == u"first-cousins")
        return "rel.thirdDegree";
    if (relationship == u"unrelated")
        return "rel.none";
    ADD_FAILURE() << "a relationship the test does not know: " << relationship.toStdString();
    return {};
}

/// The true autosomal half-identical centiMorgans in segments of at least 7 cM.
double trueSharedCM(const QJsonObject& pair)
{
    double total = 0;
    for (const QJsonValue& s : pair[u"halfIdentical"].toArray())
        if (s[u"chromosome"].toString() != u"X" && s[u"cM"].toDouble() >= 7)
            total += s[u"cM"].toDouble();
    return total;
}

double sharedCM(const AutosomalComparison& result)
{
    double total = 0;
    for (const IBDSegment& s : result.halfIdentical)
        total += s.centiMorgan;
    return total;
}

constexpr double allowedShare = 0.03;

/// A lift-over between GRCh37 and an invented GRCh38 in which every chromosome moves 1,000 bp on,
/// except chromosome 5, which lies reversed on the other strand.
constexpr int reversedChromosome = 5;
constexpr std::int64_t shift = 1000;

std::string chainName(int chromosome)
{
    return "chr" + (chromosome == 23 ? std::string("X") : std::to_string(chromosome));
}

LiftOverChain inventedChain(bool from37)
{
    std::ostringstream text;
    for (int c = 1; c <= 23; ++c) {
        const std::int64_t l = AutosomalComparer::lengthBP[std::size_t(c - 1)], q = l + shift;
        const std::string name = chainName(c);
        if (c == reversedChromosome && from37)
            text << "chain 1 " << name << ' ' << l << " + 0 " << l << ' ' << name << ' ' << q << " - 0 " << l;
        else if (c == reversedChromosome)
            text << "chain 1 " << name << ' ' << q << " + " << q - l << ' ' << q << ' ' << name << ' ' << l << " - 0 "
                 << l;
        else if (from37)
            text << "chain 1 " << name << ' ' << l << " + 0 " << l << ' ' << name << ' ' << q << " + " << shift << ' '
                 << q;
        else
            text << "chain 1 " << name << ' ' << q << " + " << shift << ' ' << q << ' ' << name << ' ' << l << " + 0 "
                 << l;
        text << ' ' << c << '\n' << l << "\n\n";
    }
    return LiftOverChain::parse(text.str());
}

/// The GRCh38 copy of a 23andMe-style kit through the invented chain: header and calls of chromosomes
/// 1 to 22 and X moved, the reversed chromosome's calls complemented; Y and MT left out.
std::string copyIn38(const QByteArray& kit)
{
    std::string out;
    for (const QByteArray& line : kit.split('\n')) {
        if (line.isEmpty())
            continue;
        if (line.startsWith('#')) {
            out += QByteArray(line).replace("build 37 (GRCh37)", "build 38 (GRCh38)").toStdString() + '\n';
            continue;
        }
        const QList<QByteArray> f = line.split('\t');
        const int c = f[1] == "X" ? 23 : f[1].toInt();
        if (c < 1 || c > 23)
            continue;
        std::int64_t position = f[2].toLongLong();
        std::string genotype = f[3].toStdString();
        if (c == reversedChromosome) {
            position = AutosomalComparer::lengthBP[std::size_t(c - 1)] + shift - position + 1;
            for (char& base : genotype)
                base = complementBase(base);
        } else {
            position += shift;
        }
        out +=
            f[0].toStdString() + '\t' + f[1].toStdString() + '\t' + std::to_string(position) + '\t' + genotype + '\n';
    }
    return out;
}

/// The GRCh38 copy of a 23andMe-style kit through a lift-over chain from GRCh37: calls that do not lift
/// onto their own chromosome are left out, those on the reverse strand complemented.
std::string copyThrough(const QByteArray& kit, const LiftOverChain& to38)
{
    std::string out;
    for (const QByteArray& line : kit.split('\n')) {
        if (line.startsWith('#')) {
            out += QByteArray(line).replace("build 37 (GRCh37)", "build 38 (GRCh38)").toStdString() + '\n';
            continue;
        }
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 4 || f[1] == "Y" || f[1] == "MT")
            continue;
        const auto lifted = to38.lift(f[1].toStdString(), f[2].toLongLong());
        if (!lifted || lifted->chromosome != QString::fromLatin1(f[1]))
            continue;
        std::string genotype = f[3].toStdString();
        if (lifted->reverse)
            for (char& base : genotype)
                base = complementBase(base);
        out += f[0].toStdString() + '\t' + f[1].toStdString() + '\t' + std::to_string(lifted->position) + '\t'
             + genotype + '\n';
    }
    return out;
}

/// A published chain, or none when the published data are not at hand.
std::shared_ptr<const LiftOverChain> publishedChain(const char* name)
{
    const auto folder = test::publishedData();
    if (!folder || !fs::exists(*folder / name))
        return nullptr;
    const QByteArray text = ZlibInflate::inflate(test::readFile(*folder / name), true);
    return std::make_shared<const LiftOverChain>(
        LiftOverChain::parse(std::string_view(text.constData(), std::size_t(text.size()))));
}

class SampleComparison : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<test::TempDir>();
        const test::ToolResult written = test::writeSampleFamily(s_dir->path() / "family", 1, "real");
        ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
        s_truth = QJsonDocument::fromJson(test::readFile(s_dir->path() / "family/truth.json")).object();
        const auto files = FileScanner::scan(s_dir->path() / "family");
        ASSERT_TRUE(files);
        s_files = *files;
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    /// The person's file of the autosomal category: the chip kit, or the genome VCF.
    static DNAFileSummary fileOf(const QString& owner, bool vcf = false)
    {
        for (const DNAFileSummary& file : s_files)
            if (file.owner == owner && CompareCategory::of(file) == CompareCategory::autosomal
                && (file.url.extension() == ".vcf") == vcf)
                return file;
        ADD_FAILURE() << "no autosomal file of " << owner.toStdString();
        return {};
    }

    static QJsonObject pairOf(const QString& a, const QString& b)
    {
        for (const QJsonValue& p : s_truth[u"pairs"].toArray())
            if ((p[u"a"].toString() == a && p[u"b"].toString() == b)
                || (p[u"a"].toString() == b && p[u"b"].toString() == a))
                return p.toObject();
        ADD_FAILURE() << "no pair " << a.toStdString() << " " << b.toStdString();
        return {};
    }

    static inline std::unique_ptr<test::TempDir> s_dir;
    static inline QJsonObject s_truth;
    static inline std::vector<DNAFileSummary> s_files;
};

} // namespace

TEST_F(SampleComparison, EveryPairOfKitsIsNamedRightly)
{
    std::map<QString, AutosomalComparer::Genotypes> kits;
    std::map<QString, InferredSex> sexes;
    for (const QJsonValue& person : s_truth[u"people"].toArray()) {
        const QString name = person[u"name"].toString();
        kits[name] = AutosomalComparer::load(fileOf(name).url, false, {});
        sexes[name] = person[u"sex"].toString() == u"male" ? InferredSex::male : InferredSex::female;
    }
    std::map<QString, int> seen;
    for (const QJsonValue& value : s_truth[u"pairs"].toArray()) {
        const QJsonObject pair = value.toObject();
        const QString a = pair[u"a"].toString(), b = pair[u"b"].toString();
        const QString relationship = pair[u"relationship"].toString();
        const std::string what = (a + u' ' + b + u' ' + relationship).toStdString();
        const AutosomalComparison result =
            AutosomalComparer::compare(kits.at(a), kits.at(b), MarkerPairing::position, nullptr);
        ++seen[relationship];
        EXPECT_EQ(result.relationshipKey(), expectedKey(relationship)) << what;
        EXPECT_NEAR(sharedCM(result), trueSharedCM(pair), allowedShare * trueSharedCM(pair)) << what;
        EXPECT_EQ(result.sexA, sexes.at(a)) << what;
        EXPECT_EQ(result.sexB, sexes.at(b)) << what;
    }
    // Every kind of relationship was met.
    for (const char* relationship : {"parent-child", "full-siblings", "half-siblings", "first-cousins", "unrelated"})
        EXPECT_GT(seen[QString::fromLatin1(relationship)], 0) << relationship;
}

TEST_F(SampleComparison, SamePersonAcrossChipGenomeAndVCFs)
{
    struct Case {
        DNAFileSummary a, b;
        std::string_view key;
        MarkerPairing matchedBy;
        const char* truthA;
        const char* truthB;
    };
    using enum MarkerPairing;
    const Case cases[] = {
        {fileOf(QStringLiteral("Peter")), fileOf(QStringLiteral("Peter"), true), "rel.same", position, nullptr,
         nullptr},
        {fileOf(QStringLiteral("Emma"), true), fileOf(QStringLiteral("Emma")), "rel.same", position, nullptr, nullptr},
        {fileOf(QStringLiteral("Peter"), true), fileOf(QStringLiteral("Emma"), true), "rel.parentChild", wholeGenomeVCF,
         "Peter", "Emma"},
        {fileOf(QStringLiteral("Emma"), true), fileOf(QStringLiteral("Jonas")), "rel.fullSibling", position, "Emma",
         "Jonas"},
    };
    for (const Case& c : cases) {
        const std::string what = (c.a.name + u' ' + c.b.name).toStdString();
        const AutosomalComparison result = ComparisonEngine::compareAutosomal(c.a, c.b, {}, {}, {});
        EXPECT_EQ(result.relationshipKey(), c.key) << what;
        EXPECT_EQ(result.matchedBy, c.matchedBy) << what;
        EXPECT_EQ(result.build, GenomeBuild::grch37) << what;
        if (c.truthA) {
            const double truth = trueSharedCM(pairOf(QString::fromLatin1(c.truthA), QString::fromLatin1(c.truthB)));
            EXPECT_NEAR(sharedCM(result), truth, allowedShare * truth) << what;
        }
    }
}

TEST_F(SampleComparison, GRCh38CopyThroughAReversedBlockInBothOrders)
{
    const DNAFileSummary peter = fileOf(QStringLiteral("Peter")), jonas = fileOf(QStringLiteral("Jonas"));
    ASSERT_EQ(peter.name.left(6), QStringLiteral("genome")); // the 23andMe layout that copyIn38 rewrites
    const fs::path path = s_dir->path() / "copy/Peter/genome_Peter_copy.txt";
    test::writeFile(path, copyIn38(test::readFile(peter.url)));
    const auto copy = FileScanner::summary(path, std::nullopt, {});
    ASSERT_TRUE(copy);
    ASSERT_EQ(GenomeBuilds::from(copy->provenance.referenceBuild), GenomeBuild::grch38);

    const auto to38 = std::make_shared<const LiftOverChain>(inventedChain(true));
    const auto to37 = std::make_shared<const LiftOverChain>(inventedChain(false));
    const ComparisonEngine::ChainProvider both = [&](GenomeBuild source) {
        return source == GenomeBuild::grch37 ? to38 : to37;
    };
    const ComparisonEngine::ChainProvider only37 = [&](GenomeBuild source) {
        return source == GenomeBuild::grch37 ? to38 : nullptr;
    };
    const AutosomalComparer::Genotypes copied = AutosomalComparer::load(copy->url, false, {});

    struct Case {
        const char* what;
        DNAFileSummary a, b;
        ComparisonEngine::ChainProvider chains;
        std::string_view key;
        GenomeBuild build;
        std::int64_t snpsA;
    };
    const Case cases[] = {
        {"original first", peter, *copy, both, "rel.same", GenomeBuild::grch37, 0},
        {"copy first: the places change", *copy, peter, both, "rel.same", GenomeBuild::grch37, copied.count},
        {"copy and son", *copy, jonas, both, "rel.parentChild", GenomeBuild::grch37, copied.count},
        {"copy and son without the GRCh38 chain", *copy, jonas, only37, "rel.parentChild", GenomeBuild::grch38,
         copied.count},
    };
    const double truth = trueSharedCM(pairOf(QStringLiteral("Peter"), QStringLiteral("Jonas")));
    for (const Case& c : cases) {
        const AutosomalComparison result = ComparisonEngine::compareAutosomal(c.a, c.b, c.chains, {}, {});
        EXPECT_EQ(result.relationshipKey(), c.key) << c.what;
        EXPECT_EQ(result.matchedBy, MarkerPairing::liftover) << c.what;
        EXPECT_EQ(result.build, c.build) << c.what;
        if (c.snpsA) {
            EXPECT_EQ(result.snpsA, c.snpsA) << c.what;
        }
        if (c.key == "rel.parentChild")
            EXPECT_NEAR(sharedCM(result), truth, allowedShare * truth) << c.what;
        else
            EXPECT_GE(double(result.ibs2) / double(result.overlap), 0.999) << c.what;
    }

    // Without any chain the two builds meet only by marker name.
    const AutosomalComparison byName = ComparisonEngine::compareAutosomal(*copy, peter, {}, {}, {});
    EXPECT_EQ(byName.matchedBy, MarkerPairing::name);
    EXPECT_EQ(byName.snpsA, copied.count);
    EXPECT_GE(byName.overlap, copied.count * 9 / 10);
}

TEST_F(SampleComparison, GRCh38CopyThroughThePublishedChainsInBothOrders)
{
    const auto to38 = publishedChain("hg19ToHg38.over.chain.gz");
    const auto to37 = publishedChain("hg38ToHg19.over.chain.gz");
    if (!to38 || !to37)
        GTEST_SKIP() << "the published chains are not at hand";
    const DNAFileSummary peter = fileOf(QStringLiteral("Peter")), jonas = fileOf(QStringLiteral("Jonas"));
    const fs::path path = s_dir->path() / "published/Peter/genome_Peter_copy.txt";
    test::writeFile(path, copyThrough(test::readFile(peter.url), *to38));
    const auto copy = FileScanner::summary(path, std::nullopt, {});
    ASSERT_TRUE(copy);
    const ComparisonEngine::ChainProvider chains = [&](GenomeBuild source) {
        return source == GenomeBuild::grch37 ? to38 : to37;
    };
    for (const auto& [a, b, key] : {std::tuple{peter, *copy, "rel.same"}, std::tuple{*copy, peter, "rel.same"},
                                    std::tuple{*copy, jonas, "rel.parentChild"}}) {
        const std::string what = (a.name + u' ' + b.name).toStdString();
        const AutosomalComparison result = ComparisonEngine::compareAutosomal(a, b, chains, {}, {});
        EXPECT_EQ(result.relationshipKey(), std::string_view(key)) << what;
        EXPECT_EQ(result.matchedBy, MarkerPairing::liftover) << what;
        EXPECT_EQ(result.build, GenomeBuild::grch37) << what;
        // Some markers of the real chain's gaps are lost, and with them what could be seen there: the
        // father's share stands against what the lifted markers span.
        EXPECT_GT(double(result.overlap), 0.9 * double(result.snpsA)) << what;
        if (std::string_view(key) == "rel.parentChild") {
            EXPECT_NEAR(sharedCM(result), result.comparableCM, allowedShare * result.comparableCM) << what;
        }
    }
}

TEST_F(SampleComparison, ProbePrintsTheComparison)
{
    const QString probe = QString::fromStdString((test::toolsDir() / "sorvid-probe").string());
    const auto pathOf = [](const DNAFileSummary& file) { return QString::fromStdString(file.url.string()); };
    const test::ToolResult result =
        test::runTool(probe, {QStringLiteral("compare"), pathOf(fileOf(QStringLiteral("Peter"))),
                              pathOf(fileOf(QStringLiteral("Lea")))});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(result.out).object();
    EXPECT_EQ(out[u"relationshipKey"].toString(), QStringLiteral("rel.parentChild"));
    EXPECT_EQ(out[u"matchedBy"].toString(), QStringLiteral("position"));
    EXPECT_EQ(out[u"sexA"].toString(), QStringLiteral("male"));
    EXPECT_EQ(out[u"sexB"].toString(), QStringLiteral("female"));
    EXPECT_GT(out[u"overlap"].toInteger(), 500'000);
    EXPECT_GE(out[u"ibs0"].toInteger(), 0);
    EXPECT_TRUE(out[u"fullyIdentical"].toArray().isEmpty());
    double total = 0;
    for (const QJsonValue& s : out[u"halfIdentical"].toArray()) {
        for (const char* member : {"chromosome", "start", "end", "snps", "centiMorgan"})
            EXPECT_TRUE(s[QLatin1String(member)].isDouble()) << member;
        total += s[u"centiMorgan"].toDouble();
    }
    const double truth = trueSharedCM(pairOf(QStringLiteral("Peter"), QStringLiteral("Lea")));
    EXPECT_NEAR(total, truth, allowedShare * truth);

    // A kit and a region list are not comparable.
    const auto bed = std::find_if(s_files.begin(), s_files.end(),
                                  [](const DNAFileSummary& f) { return f.url.extension() == ".bed"; });
    ASSERT_NE(bed, s_files.end());
    const test::ToolResult refused =
        test::runTool(probe, {QStringLiteral("compare"), pathOf(fileOf(QStringLiteral("Peter"))), pathOf(*bed)});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Diese Dateien sind nicht vergleichbar."));
}
