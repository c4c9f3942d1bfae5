#include "GWASFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "support/TestZip.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace sorvid;

namespace {

QString detailOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileStreamingError& error) {
        return error.detail().isEmpty() ? error.description() : error.detail();
    } catch (const std::exception&) {
        return QStringLiteral("(another error)");
    }
    return QStringLiteral("(no error)");
}

const QString refused = QStringLiteral("No valid GWAS Catalog associations file.");

class GWASCatalogStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store().remove(); }
    void TearDown() override { store().remove(); }
    static GWASCatalogStore& store() { return GWASCatalogStore::shared(); }
    static QByteArray installed() { return test::readFile(GWASCatalogStore::fileURL()); }
    static qsizetype installedLines() { return installed().count('\n') + 1; }
};

/// A person's calls by marker name, with keys on chromosome 1 at the rs number's value.
struct Person {
    std::map<std::string, GWASMatchInput::Call, std::less<>> calls;
    std::map<std::uint64_t, std::pair<std::uint8_t, std::uint8_t>> sites;

    void call(const std::string& name, const char genotype[3])
    {
        const std::uint64_t key = (std::uint64_t(1) << 32) + std::stoull(name.substr(2));
        calls[name] = {key, std::uint16_t((std::uint8_t(genotype[0]) << 8) | std::uint8_t(genotype[1]))};
    }
    GWASMatchInput input(bool withTable) const
    {
        GWASMatchInput input;
        input.callNamed = [this](std::string_view name) -> std::optional<GWASMatchInput::Call> {
            const auto it = calls.find(name);
            return it == calls.end() ? std::nullopt : std::optional(it->second);
        };
        if (withTable)
            input.siteAlleles = [this](std::uint64_t key) -> std::optional<std::pair<std::uint8_t, std::uint8_t>> {
                const auto it = sites.find(key);
                return it == sites.end() ? std::nullopt : std::optional(it->second);
            };
        return input;
    }
};

std::string storedLine(const char* rs, char risk, const char* trait, const char* p)
{
    return std::string(rs) + '\t' + risk + '\t' + trait + "\tGENE\t" + p + "\t\t1.2\t[1.1-1.3]\t\t1\tAuthor\t2001";
}

/// "rs:genotype:copies" of each finding, in order.
std::vector<std::string> summary(const std::vector<GWASFinding>& findings)
{
    std::vector<std::string> out;
    for (const GWASFinding& f : findings)
        out.push_back(f.rsID().toStdString() + ':' + f.genotype.toStdString() + ':' + std::to_string(f.copies));
    return out;
}

} // namespace

TEST_F(GWASCatalogStoreTest, InstallsAZipWithAPreambleAndRefusesTablesOfAThousandAssociations)
{
    test::TempDir dir;
    // Unusable rows (weak p-values) do not count towards the minimum.
    std::string weak;
    for (int i = 0; i < 50; ++i) {
        test::GWASRow row;
        row.snps = "rs9" + std::to_string(i);
        row.risk = row.snps + "-A";
        row.p = "1E-5";
        weak += test::gwasLine(row) + '\n';
    }
    const QByteArray thousand =
        test::gwasTable(1000, "Associations of the catalogue\n") + QByteArray::fromStdString(weak);
    test::writeBytes(dir / "few.zip", test::makeZip({{"gwas.tsv", thousand}}));
    EXPECT_EQ(detailOf([&] { store().importFile(dir / "few.zip"); }), refused);
    EXPECT_FALSE(store().isInstalled());

    test::writeBytes(dir / "full.ZIP", test::makeZip({test::zipFolder("release/"),
                                                      {"release/gwas.tsv", test::gwasTable(1001, "Preamble\n")}}));
    store().importFile(dir / "full.ZIP");
    EXPECT_EQ(installedLines(), 1001);
    EXPECT_FALSE(installed().endsWith('\n'));
    EXPECT_TRUE(installed().startsWith("rs1\tC\tTrait 1\t"));

    // A table without a header keeps nothing, however many rows it has.
    const QByteArray before = installed();
    QByteArray headless = test::gwasTable(1500);
    headless.remove(0, headless.indexOf('\n') + 1);
    test::writeBytes(dir / "headless.zip", test::makeZip({{"gwas.tsv", headless}}));
    EXPECT_EQ(detailOf([&] { store().importFile(dir / "headless.zip"); }), refused);
    EXPECT_EQ(installed(), before);
}

TEST_F(GWASCatalogStoreTest, ADamagedOrForeignFileLeavesTheInstalledExtract)
{
    test::TempDir dir;
    test::writeBytes(dir / "good.tsv", test::gwasTable(1200));
    store().importFile(dir / "good.tsv");
    const QByteArray before = installed();
    EXPECT_EQ(installedLines(), 1200);

    const QByteArray table = test::gwasTable(1300);
    test::ZipFixtureEntry wrongChecksum{"gwas.tsv", table};
    wrongChecksum.crc = 1234;
    QByteArray latin1 = test::gwasTable(1300);
    latin1.append("2013\t1\tM\xfcller\t2013\n");
    struct Case {
        const char* what;
        const char* name;
        QByteArray bytes;
        QString detail;
    };
    const Case cases[] = {
        {"wrong checksum", "bad.zip", test::makeZip({wrongChecksum}),
         QStringLiteral("The GWAS Catalog archive is damaged.")},
        {"not a ZIP", "page.zip", "<html>sign in</html>", QStringLiteral("No valid ZIP file.")},
        {"not UTF-8", "latin1.tsv", latin1, QStringLiteral("The GWAS Catalog table is not UTF-8 text.")},
        {"some other table", "other.tsv", "chrom\tpos\n1\t2\n", refused},
        {"an empty file", "empty.tsv", "", refused},
    };
    for (const Case& c : cases) {
        test::writeBytes(dir / c.name, c.bytes);
        EXPECT_EQ(detailOf([&] { store().importFile(dir / c.name); }), c.detail) << c.what;
        EXPECT_EQ(installed(), before) << c.what;
    }
    EXPECT_NE(detailOf([&] { store().importFile(dir / "missing.tsv"); }), QStringLiteral("(no error)"));

    // The chosen file is only read.
    EXPECT_EQ(test::readFile(dir / "good.tsv"), test::gwasTable(1200));
    store().remove();
    EXPECT_FALSE(store().isInstalled());
    store().remove();
}

TEST_F(GWASCatalogStoreTest, RefusesEarlyWhatItCouldNotReadBack)
{
    // The extract foretold from the share read: kept bytes scaled to the whole, refused a quarter above.
    GWASCatalogStore::Collector collector;
    collector.largestExtract = 1000;
    collector.foretellAfter = 100;
    collector.kept = QByteArray(200, 'x');
    const struct {
        std::int64_t read, whole, keptBefore;
        bool refused;
    } cases[] = {
        {100, 1000, 0, true}, // 2000
        {100, 600, 0, false}, // 1200
        {99, 100'000, 0, false}, // too little read to tell
        {100, 1000, 150, false}, // 150 and 50 of 100 bytes: 650
        {200, 200, 0, false}, // read whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(detailOf([&] { collector.foretell(c.read, c.whole, c.keptBefore); }) != QStringLiteral("(no error)"),
                  c.refused)
            << c.read << " of " << c.whole;

    // A directory that announces more than a hundred times the archive is refused before inflating.
    test::TempDir dir;
    test::writeBytes(dir / "good.tsv", test::gwasTable(1200));
    store().importFile(dir / "good.tsv");
    const QByteArray before = installed();
    test::ZipFixtureEntry claimed{"gwas.tsv", test::gwasTable(1300)};
    claimed.announcedSize = 0xFFFF'0000u;
    test::writeBytes(dir / "claimed.zip", test::makeZip({claimed}));
    EXPECT_TRUE(test::failureOf([&] {
                    store().importFile(dir / "claimed.zip");
                }).contains(QStringLiteral("more than 100 times its own size")));
    EXPECT_EQ(installed(), before);
}

TEST_F(GWASCatalogStoreTest, DownloadsTheArchiveAndKeepsTheExtractOnEveryFailure)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    const QByteArray path = "/pub/databases/gwas/releases/latest/gwas-catalog-associations-full.zip";
    const QByteArray archive =
        test::makeZip({{"gwas-catalog-associations_ontology-annotated.tsv", test::gwasTable(1100)}});
    server.route(path, {200, archive, "application/zip", std::nullopt, true, {4096}});
    std::vector<double> progress;
    store().download([&](double f) { progress.push_back(f); });
    EXPECT_EQ(installedLines(), 1100);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
    const QByteArray before = installed();
    const auto folderNames = [] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(GWASCatalogStore::fileURL().parent_path()))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> namesBefore = folderNames();

    const QString failed = QStringLiteral("Download failed.");
    struct Failure {
        const char* what;
        test::HttpFixtureResponse response;
        QString detail;
    };
    const Failure failures[] = {
        {"missing", {404, "not found", "text/plain"}, failed},
        {"a page", {200, "<!DOCTYPE html><html>maintenance</html>", "text/html"}, failed},
        {"cut", {200, archive.left(archive.size() / 2), "application/zip", archive.size()}, failed},
        {"too few rows", {200, test::makeZip({{"gwas.tsv", test::gwasTable(20)}}), "application/zip"}, refused},
    };
    for (const Failure& f : failures) {
        server.route(path, f.response);
        EXPECT_EQ(detailOf([] { store().download(); }), f.detail) << f.what;
        EXPECT_EQ(installed(), before) << f.what;
    }
    // Nothing of a failed download stays beside the extract.
    EXPECT_EQ(folderNames(), namesBefore);
}

TEST_F(GWASCatalogStoreTest, MatchesRiskAllelesByExactNameAndLeavesStrandAmbiguousHomozygotesOut)
{
    const std::string extract = storedLine("rs1", 'G', "Height", "1e-10") + '\n' // C/G site in the table
                              + storedLine("rs2", 'G', "Height", "2e-09")
                              + "\n\n" // C/G site in the table, heterozygous
                              + storedLine("rs3", 'G', "Height", "3e-09") + '\n' // C/G site the table lacks
                              + storedLine("rs4", 'A', "Height", "4e-09") + '\n' // A/G site: homozygous kept
                              + storedLine("rs5", 'T', "Height", "5e-09") + '\n' // no risk allele carried
                              + storedLine("rs123", 'A', "Height", "6e-09") + '\n' // the file names it RS123
                              + storedLine("rs6", 'A', "Height", "1e-400") + '\n' + "rs7 without tabs\n"
                              + storedLine("rs7", 'A', "Height", "x") + '\n'; // damaged line
    Person person;
    person.call("rs1", "GG");
    person.call("rs2", "CG");
    person.call("rs3", "GG");
    person.call("rs4", "AA");
    person.call("rs5", "AG");
    person.call("rs6", "AC");
    person.call("rs7", "AA");
    person.calls["RS123"] = {1, std::uint16_t(('A' << 8) | 'A')};
    person.sites[(std::uint64_t(1) << 32) + 1] = {'C', 'G'};
    person.sites[(std::uint64_t(1) << 32) + 2] = {'G', 'C'};
    person.sites[(std::uint64_t(1) << 32) + 4] = {'A', 'G'};

    EXPECT_EQ(summary(GWASCatalogStore::findings(extract, person.input(true))),
              (std::vector<std::string>{"rs6:A/C:1", "rs2:C/G:1", "rs3:G/G:2", "rs4:A/A:2"}));
    EXPECT_EQ(summary(GWASCatalogStore::findings(extract, person.input(false))),
              (std::vector<std::string>{"rs6:A/C:1", "rs1:G/G:2", "rs2:C/G:1", "rs3:G/G:2", "rs4:A/A:2"}));
    const auto found = GWASCatalogStore::findings(extract, person.input(false));
    EXPECT_EQ(found[0].pValue().text(), "1e-400");
    EXPECT_NE(found[0].id, found[1].id);
}

TEST_F(GWASCatalogStoreTest, SortsByTraitWithoutCaseThenByPValueAndKeepsTiesInFileOrder)
{
    const std::string extract =
        storedLine("rs1", 'A', "asthma", "3e-09") + '\n' + storedLine("rs2", 'A', "Body mass index", "1e-20") + '\n'
        + storedLine("rs3", 'A', "Asthma", "1e-09") + '\n' + storedLine("rs4", 'A', "asthma", "3e-09") + '\n'
        + storedLine("rs5", 'A', "Asthma", "5e-300");
    Person person;
    for (const char* rs : {"rs1", "rs2", "rs3", "rs4", "rs5"})
        person.call(rs, "AG");
    EXPECT_EQ(summary(GWASCatalogStore::findings(extract, person.input(false))),
              (std::vector<std::string>{"rs5:A/G:1", "rs3:A/G:1", "rs1:A/G:1", "rs4:A/G:1", "rs2:A/G:1"}));
}

TEST_F(GWASCatalogStoreTest, MatchingTheInstalledExtractNeedsAWholeOne)
{
    Person person;
    person.call("rs5", "AA");
    EXPECT_EQ(detailOf([&] { store().findings(person.input(false)); }), QStringLiteral("Datei nicht gefunden"));

    test::TempDir dir;
    test::writeBytes(dir / "table.tsv", test::gwasTable(1001));
    store().importFile(dir / "table.tsv");
    // rs5 has risk allele C in the table: no finding; rs4 has A.
    person.call("rs4", "AC");
    EXPECT_EQ(summary(store().findings(person.input(false))), std::vector<std::string>{"rs4:A/C:1"});

    QByteArray cut = installed();
    cut.truncate(cut.indexOf("rs900\t"));
    test::writeBytes(GWASCatalogStore::fileURL(), cut);
    EXPECT_EQ(detailOf([&] { store().findings(person.input(false)); }),
              QStringLiteral("The GWAS Catalog extract is damaged."));
}

TEST_F(GWASCatalogStoreTest, FindingsEqualAnIndependentJoinOfTheCallsWithTheExtract)
{
    SORVID_REQUIRE_TOOL("awk");
    // Random calls against a random extract; awk joins the two files by rs number and counts the risk
    // allele in the genotype, leaving out homozygous matches at A/T and C/G sites of the frequency table.
    std::mt19937 random(20240611);
    const char bases[] = "ACGT";
    std::string extract;
    for (int i = 1; i <= 4000; ++i) {
        const std::string rs = "rs" + std::to_string(1 + random() % 1500);
        extract += storedLine(rs.c_str(), bases[random() % 4], ("Trait " + std::to_string(random() % 40)).c_str(),
                              (std::to_string(1 + random() % 9) + "e-" + std::to_string(10 + random() % 400)).c_str());
        extract += '\n';
    }
    Person person;
    std::string callsText;
    std::string sitesText;
    for (int rs = 1; rs <= 1500; rs += 1 + int(random() % 2)) {
        char genotype[3] = {bases[random() % 4], bases[random() % 4], 0};
        if (genotype[0] > genotype[1])
            std::swap(genotype[0], genotype[1]);
        const std::string name = "rs" + std::to_string(rs);
        person.call(name, genotype);
        callsText += name + '\t' + genotype[0] + genotype[1] + '\n';
        if (random() % 3 == 0) {
            const std::pair<std::uint8_t, std::uint8_t> site{bases[random() % 4], bases[random() % 4]};
            person.sites[person.calls[name].key] = site;
            sitesText += name + '\t' + char(site.first) + char(site.second) + '\n';
        }
    }
    test::TempDir dir;
    test::writeFile(dir / "extract.tsv", extract);
    test::writeFile(dir / "calls.tsv", callsText);
    test::writeFile(dir / "sites.tsv", sitesText);
    const char* program = R"(
        FILENAME == ARGV[1] { call[$1] = $2; next }
        FILENAME == ARGV[2] { site[$1] = $2; next }
        !($1 in call) { next }
        {
            g = call[$1]; a = substr(g, 1, 1); b = substr(g, 2, 1)
            n = (a == $2) + (b == $2)
            if (n == 0) next
            s = site[$1]
            if (n == 2 && (s == "AT" || s == "TA" || s == "CG" || s == "GC")) next
            print $1 ":" a "/" b ":" n ":" $5
        })";
    const test::ToolResult judged = test::runTool(
        QStringLiteral("awk"),
        {QStringLiteral("-F\t"), QString::fromLatin1(program), QString::fromStdString((dir / "calls.tsv").string()),
         QString::fromStdString((dir / "sites.tsv").string()), QString::fromStdString((dir / "extract.tsv").string())});
    ASSERT_EQ(judged.exitCode, 0) << judged.err.toStdString();
    std::multiset<std::string> expected;
    for (const QByteArray& line : judged.out.split('\n'))
        if (!line.isEmpty())
            expected.insert(line.toStdString());

    std::multiset<std::string> found;
    for (const GWASFinding& f : GWASCatalogStore::findings(extract, person.input(true)))
        found.insert(f.rsID().toStdString() + ':' + f.genotype.toStdString() + ':' + std::to_string(f.copies) + ':'
                     + f.pValue().text());
    EXPECT_GT(expected.size(), 500u);
    EXPECT_EQ(found, expected);
}
