#include "engine/foundation/ContentReaders.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/folders/AppFolders.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/analyzer/DataFolderChoice.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

using namespace sorvid;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A reader that the test steers: each read takes the next gate, if any, and waits until it opens.
class FakeReader : public DNAContentReader {
public:
    struct Gate {
        std::atomic<bool> open{false};
        bool ignoresCancellation = false; ///< a reader that finishes anyway
    };

    std::shared_ptr<Gate> addGate(bool ignoresCancellation = false)
    {
        auto gate = std::make_shared<Gate>();
        gate->ignoresCancellation = ignoresCancellation;
        std::lock_guard lock(m_mutex);
        m_gates.push_back(gate);
        return gate;
    }

    LoadedContent read(const fs::path& file, const ProgressFn& progress, const CancelCheck& isCancelled) const override
    {
        std::shared_ptr<Gate> gate;
        {
            std::lock_guard lock(m_mutex);
            m_reads.push_back(file);
            if (!m_gates.empty()) {
                gate = m_gates.front();
                m_gates.pop_front();
            }
        }
        for (double step : steps)
            progress(step);
        while (gate && !gate->open) {
            if (!gate->ignoresCancellation && isCancelled())
                throw FileStreamingError::cancelled();
            std::this_thread::sleep_for(1ms);
        }
        if (file.filename().string().starts_with("broken"))
            throw FileStreamingError::invalidFormat(QStringLiteral("kaputt"));
        DatasetSummary summary;
        summary.kind = kind;
        summary.formatName = QStringLiteral("Fake");
        summary.totalRecords = 42;
        summary.warnings = warnings;
        return LoadedContent{GenericTableContent{{}, {}, {toQString(file)}, summary}};
    }

    std::vector<fs::path> reads() const
    {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }
    std::size_t readsOf(const fs::path& file) const
    {
        const auto all = reads();
        return std::size_t(std::count(all.begin(), all.end(), file));
    }

    DNAFileKind kind = DNAFileKind::unknown;
    std::vector<QString> warnings;
    std::vector<double> steps;

private:
    mutable std::mutex m_mutex;
    mutable std::deque<std::shared_ptr<Gate>> m_gates;
    mutable std::vector<fs::path> m_reads;
};

// The file read for content, as the fake reader records it in its single raw line.
QString contentSource(const LoadedContentPtr& content)
{
    if (!content)
        return {};
    return std::get<GenericTableContent>(content->value).rawLines.front();
}

using test::checksums;

class AnalyzerTest : public ::testing::Test {
protected:
    AnalyzerTest()
        : settings(dir / "settings.ini")
        , analyzer(settings)
    {
        analyzer.setReaderChoice([this](const fs::path&) -> const DNAContentReader& { return reader; });
    }

    ~AnalyzerTest() override { waitForBackgroundJobs(); }

    void scan(const fs::path& folder)
    {
        analyzer.load(folder);
        ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoading() && !analyzer.isAddingFiles(); }));
    }

    const DNAFileSummary& file(const QString& name) const
    {
        for (const DNAFileSummary& f : analyzer.overview().files)
            if (f.name == name)
                return f;
        throw std::runtime_error("no file " + name.toStdString());
    }

    void loadAndWait(const QString& name)
    {
        analyzer.loadFile(file(name));
        ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoadingFile(); }));
    }

    bool idle() { return !analyzer.isLoadingFile(); }

    test::TempDir dir;
    FakeReader reader;
    Settings settings;
    DNAFileAnalyzer analyzer;
};

} // namespace

TEST_F(AnalyzerTest, StartsEmptyAndBuildsOverviews)
{
    EXPECT_EQ(analyzer.overview(), DNAOverview::empty());
    EXPECT_FALSE(analyzer.selected() || analyzer.selectedURL() || analyzer.dataDirectory() || analyzer.loadedContent()
                 || analyzer.errorMessage() || analyzer.isCompareMode());
    EXPECT_FALSE(analyzer.compareRequestID().isNull());

    std::vector<DNAFileSummary> files(3);
    files[0].kind = files[1].kind = DNAFileKind::autosomal;
    files[2].kind = DNAFileKind::regions;
    files[0].size = 10;
    files[1].size = 20;
    files[2].size = 5'000'000'000;
    files[0].name = QStringLiteral("z");
    const DNAOverview overview = DNAFileAnalyzer::makeOverview(files);
    EXPECT_EQ(overview.totalBytes, 5'000'000'030);
    EXPECT_EQ(overview.kindCounts,
              (std::map<DNAFileKind, std::int64_t>{{DNAFileKind::autosomal, 2}, {DNAFileKind::regions, 1}}));
    EXPECT_EQ(overview.files, files);
}

TEST_F(AnalyzerTest, ScanSelectsRemembersAndKeepsTheSelection)
{
    const fs::path data = dir / "family";
    test::writeFile(data / "Anna/b.bed", "chr1\t0\t1\n");
    test::writeFile(data / "Anna/c.bed", "chr1\t0\t2\n");
    test::writeFile(dir / "other/x.bed", "chr1\t0\t1\n");
    int overviewSignals = 0;
    QObject::connect(&analyzer, &DNAFileAnalyzer::overviewChanged, [&] { ++overviewSignals; });

    // A second request during a scan is dropped, not queued.
    analyzer.load(data);
    analyzer.load(dir / "other");
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoading(); }));
    EXPECT_EQ(analyzer.dataDirectory(), data);
    EXPECT_EQ(overviewSignals, 1);
    ASSERT_EQ(analyzer.overview().files.size(), 2u);
    EXPECT_EQ(analyzer.selectedURL(), data / "Anna/b.bed");
    EXPECT_EQ(analyzer.selected()->name, QStringLiteral("b.bed"));
    EXPECT_EQ(DataFolderMemory::restore(settings), data);

    analyzer.select(data / "Anna/c.bed");
    scan(data);
    EXPECT_EQ(analyzer.selectedURL(), data / "Anna/c.bed");
    fs::remove(data / "Anna/c.bed");
    scan(data);
    EXPECT_EQ(analyzer.selectedURL(), data / "Anna/b.bed");

    // A URL outside the list is selected without a summary.
    analyzer.select(dir / "nowhere.bed");
    EXPECT_EQ(analyzer.selectedURL(), dir / "nowhere.bed");
    EXPECT_FALSE(analyzer.selected().has_value());
    EXPECT_EQ(analyzer.loadedContent(), nullptr);

    // A folder without recognised files clears selection and message; a missing folder changes nothing.
    loadAndWait(QStringLiteral("b.bed"));
    fs::create_directories(dir / "empty");
    analyzer.select(data / "Anna/b.bed");
    scan(dir / "missing");
    EXPECT_EQ(analyzer.dataDirectory(), data);
    EXPECT_EQ(analyzer.selectedURL(), data / "Anna/b.bed");
    scan(dir / "empty");
    EXPECT_EQ(analyzer.dataDirectory(), dir / "empty");
    EXPECT_TRUE(analyzer.overview().files.empty());
    EXPECT_FALSE(analyzer.selectedURL() || analyzer.selected() || analyzer.loadedContent() || analyzer.errorMessage());
}

TEST_F(AnalyzerTest, LoadedContentIsCachedForTheThreeMostRecentFiles)
{
    const fs::path data = dir / "data";
    for (const char* name : {"a.bed", "b.bed", "c.bed", "d.bed"})
        test::writeFile(data / name, "chr1\t0\t1\n");
    scan(data);
    reader.kind = DNAFileKind::sequence;

    analyzer.select(data / "a.bed");
    loadAndWait(QStringLiteral("a.bed"));
    EXPECT_EQ(contentSource(analyzer.loadedContent()), toQString(data / "a.bed"));
    EXPECT_EQ(analyzer.loadingProgress(), 1.0);
    // The read's findings reach the list and the selection.
    const DNAFileSummary& a = file(QStringLiteral("a.bed"));
    EXPECT_TRUE(a.isLoaded);
    EXPECT_EQ(a.records, 42);
    EXPECT_EQ(a.kind, DNAFileKind::sequence);
    EXPECT_EQ(a.detail, QStringLiteral("BED \u00B7 Fake"));
    EXPECT_EQ(a.explanationKey, QStringLiteral("sequence.explain"));
    EXPECT_EQ(analyzer.selected(), a);
    EXPECT_EQ(analyzer.overview().kindCounts.at(DNAFileKind::sequence), 1);

    loadAndWait(QStringLiteral("b.bed"));
    loadAndWait(QStringLiteral("c.bed"));
    // Selecting a cached file shows its content and makes it the most recently used; b is now the oldest.
    analyzer.select(data / "a.bed");
    EXPECT_EQ(contentSource(analyzer.loadedContent()), toQString(data / "a.bed"));
    loadAndWait(QStringLiteral("d.bed"));
    EXPECT_EQ(reader.reads().size(), 4u);

    for (const char* cached : {"a.bed", "c.bed", "d.bed"}) {
        analyzer.loadFile(file(QString::fromLatin1(cached)));
        EXPECT_FALSE(analyzer.isLoadingFile()) << cached;
    }
    EXPECT_EQ(reader.reads().size(), 4u);
    loadAndWait(QStringLiteral("b.bed"));
    EXPECT_EQ(reader.readsOf(data / "b.bed"), 2u);

    // A changed size or time gives a new key; a content summary of kind unknown keeps the scanned kind,
    // and its first warning replaces the kind's warning key.
    reader.kind = DNAFileKind::unknown;
    reader.warnings = {QStringLiteral("warning.first"), QStringLiteral("warning.second")};
    test::writeFile(data / "a.bed", "chr1\t0\t1\nchr2\t0\t1\n");
    scan(data);
    loadAndWait(QStringLiteral("a.bed"));
    EXPECT_EQ(reader.readsOf(data / "a.bed"), 2u);
    EXPECT_EQ(file(QStringLiteral("a.bed")).kind, DNAFileKind::regions);
    EXPECT_EQ(file(QStringLiteral("a.bed")).warningKey, QStringLiteral("warning.first"));
}

TEST_F(AnalyzerTest, CancelThenRetryLoadsTheFile)
{
    const fs::path data = dir / "data";
    test::writeFile(data / "a.bed", "x");
    test::writeFile(data / "b.bed", "x");
    scan(data);
    analyzer.select(data / "a.bed");

    // The first read ignores its cancellation and finishes late; it must not end the retry.
    auto first = reader.addGate(true);
    auto second = reader.addGate();
    analyzer.loadFile(file(QStringLiteral("a.bed")));
    EXPECT_TRUE(analyzer.isLoadingSelectedFile());
    analyzer.loadFile(file(QStringLiteral("a.bed"))); // already running: no second read
    ASSERT_TRUE(test::waitUntil([&] { return reader.reads().size() == 1; }));
    analyzer.cancelLoading();
    EXPECT_EQ(analyzer.errorMessage(), QStringLiteral("cancelled"));
    EXPECT_FALSE(analyzer.isLoadingFile());
    EXPECT_EQ(analyzer.loadingProgress(), 0.0);

    analyzer.loadFile(file(QStringLiteral("a.bed")));
    EXPECT_EQ(analyzer.errorMessage(), std::nullopt);
    ASSERT_TRUE(test::waitUntil([&] { return reader.reads().size() == 2; }));
    first->open = true;
    std::this_thread::sleep_for(50ms);
    test::waitUntil([] { return false; }, 50ms);
    EXPECT_TRUE(analyzer.isLoadingFile());
    EXPECT_EQ(analyzer.loadedContent(), nullptr);
    second->open = true;
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_NE(analyzer.loadedContent(), nullptr);
    EXPECT_EQ(analyzer.errorMessage(), std::nullopt);

    // Cancelling when nothing runs marks nothing.
    analyzer.select(data / "b.bed");
    analyzer.cancelLoading();
    EXPECT_EQ(analyzer.errorMessage(), std::nullopt);
}

TEST_F(AnalyzerTest, ASupersededReadNeverShows)
{
    const fs::path data = dir / "data";
    test::writeFile(data / "slow.bed", "x");
    test::writeFile(data / "fast.bed", "x");
    scan(data);
    analyzer.select(data / "slow.bed");

    auto slow = reader.addGate(true);
    analyzer.loadFile(file(QStringLiteral("slow.bed")));
    ASSERT_TRUE(test::waitUntil([&] { return reader.reads().size() == 1; }));
    analyzer.select(data / "fast.bed");
    analyzer.loadFile(file(QStringLiteral("fast.bed")));
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    slow->open = true;
    waitForBackgroundJobs();
    test::waitUntil([] { return false; }, 50ms);

    EXPECT_EQ(contentSource(analyzer.loadedContent()), toQString(data / "fast.bed"));
    EXPECT_FALSE(file(QStringLiteral("slow.bed")).isLoaded);
    EXPECT_EQ(analyzer.errorMessage(), std::nullopt);
    analyzer.select(data / "slow.bed");
    EXPECT_EQ(analyzer.loadedContent(), nullptr);

    // A cached file loaded while another read runs: shown at once, and nothing waits for the old read.
    auto again = reader.addGate();
    analyzer.loadFile(file(QStringLiteral("slow.bed")));
    ASSERT_TRUE(analyzer.isLoadingFile());
    analyzer.loadFile(file(QStringLiteral("fast.bed")));
    EXPECT_FALSE(analyzer.isLoadingFile());
    EXPECT_EQ(analyzer.loadingURL(), std::nullopt);
    EXPECT_EQ(contentSource(analyzer.loadedContent()), toQString(data / "fast.bed"));
    again->open = true;
    waitForBackgroundJobs();
    test::waitUntil([] { return false; }, 50ms);
    EXPECT_EQ(analyzer.errorMessage(), std::nullopt);
    EXPECT_FALSE(file(QStringLiteral("slow.bed")).isLoaded);
}

TEST_F(AnalyzerTest, ReadsFinishingForAnotherSelectionFillOnlyTheList)
{
    const fs::path data = dir / "data";
    test::writeFile(data / "a.bed", "x");
    test::writeFile(data / "broken.bed", "x");
    scan(data);

    analyzer.select(data / "broken.bed");
    loadAndWait(QStringLiteral("broken.bed"));
    EXPECT_EQ(analyzer.errorMessage(), QStringLiteral("Ungültiges Dateiformat: kaputt"));
    EXPECT_EQ(analyzer.loadingProgress(), 0.0);

    // While broken.bed stays selected, a.bed loads: cached and listed, but not shown; the cache hit of
    // a.bed later clears the old error.
    auto gate = reader.addGate();
    analyzer.loadFile(file(QStringLiteral("a.bed")));
    EXPECT_FALSE(analyzer.isLoadingSelectedFile());
    analyzer.select(data / "a.bed");
    EXPECT_TRUE(analyzer.isLoadingSelectedFile());
    analyzer.select(data / "broken.bed");
    gate->open = true;
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_EQ(analyzer.loadedContent(), nullptr);
    EXPECT_TRUE(file(QStringLiteral("a.bed")).isLoaded);
    loadAndWait(QStringLiteral("broken.bed"));
    ASSERT_TRUE(analyzer.errorMessage().has_value());
    analyzer.loadFile(file(QStringLiteral("a.bed")));
    EXPECT_EQ(analyzer.errorMessage(), std::nullopt);
    EXPECT_NE(analyzer.loadedContent(), nullptr);

    // A failing read of a file that is no longer selected shows no error.
    auto late = reader.addGate();
    analyzer.loadFile(file(QStringLiteral("broken.bed")));
    analyzer.select(data / "a.bed");
    late->open = true;
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_EQ(analyzer.errorMessage(), std::nullopt);
}

TEST_F(AnalyzerTest, BAIFilesReadTheirSiblingBAM)
{
    const fs::path data = dir / "data";
    for (const char* name :
         {"reads.bam", "reads.bai", "pair.bam", "pair.bam.bai", "UPPER.BAM", "UPPER.BAI", "alone.bai"})
        test::writeFile(data / name, "x");
    scan(data);

    struct Case {
        const char* bai;
        const char* bam;
    };
    for (const Case& c :
         {Case{"reads.bai", "reads.bam"}, Case{"pair.bam.bai", "pair.bam"}, Case{"UPPER.BAI", "UPPER.BAM"}}) {
        analyzer.select(data / c.bai);
        analyzer.loadFile(file(QString::fromLatin1(c.bai)));
        EXPECT_TRUE(analyzer.isLoadingSelectedFile()) << c.bai;
        ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
        EXPECT_EQ(reader.reads().back(), data / c.bam) << c.bai;
        EXPECT_TRUE(file(QString::fromLatin1(c.bai)).detail.startsWith(QLatin1String("BAI"))) << c.bai;
        EXPECT_NE(analyzer.loadedContent(), nullptr);
    }
    // The BAM itself is read again under its own key.
    loadAndWait(QStringLiteral("reads.bam"));
    EXPECT_EQ(reader.readsOf(data / "reads.bam"), 2u);

    const std::size_t reads = reader.reads().size();
    analyzer.select(data / "alone.bai");
    analyzer.loadFile(file(QStringLiteral("alone.bai")));
    EXPECT_EQ(analyzer.errorMessage(), QStringLiteral("baiAloneHint"));
    EXPECT_FALSE(analyzer.isLoadingFile());
    waitForBackgroundJobs();
    EXPECT_EQ(reader.reads().size(), reads);

    // Partners in both directions and both namings.
    auto names = [&](const QString& name) {
        QStringList out;
        for (const DNAFileSummary& f : analyzer.relatedFiles(file(name)))
            out.push_back(f.name);
        return out;
    };
    EXPECT_EQ(names(QStringLiteral("pair.bam")), QStringList{QStringLiteral("pair.bam.bai")});
    EXPECT_EQ(names(QStringLiteral("pair.bam.bai")), QStringList{QStringLiteral("pair.bam")});
    EXPECT_EQ(names(QStringLiteral("reads.bai")), QStringList{QStringLiteral("reads.bam")});
    EXPECT_EQ(names(QStringLiteral("alone.bai")), QStringList{});
}

TEST_F(AnalyzerTest, ProgressIsPublishedInSteps)
{
    struct Case {
        double current, next;
        std::optional<double> published;
    };
    for (const Case& c : {Case{0.0, 0.005, {}}, Case{0.0, 0.009, {}}, Case{0.0, 0.012, 0.012}, Case{0.5, 0.3, {}},
                          Case{0.5, 0.505, {}}, Case{0.5, 1.0, 1.0}, Case{1.0, 1.0, 1.0}})
        EXPECT_EQ(DNAFileAnalyzer::progressStep(c.current, c.next), c.published) << c.current << " " << c.next;

    const fs::path data = dir / "data";
    test::writeFile(data / "a.bed", "x");
    scan(data);
    reader.steps = {0.2, 0.5, 0.3, 0.9};
    auto gate = reader.addGate();
    std::vector<double> seen;
    QObject::connect(&analyzer, &DNAFileAnalyzer::fileLoadingChanged, [&] {
        if (analyzer.isLoadingFile())
            seen.push_back(analyzer.loadingProgress());
    });
    analyzer.loadFile(file(QStringLiteral("a.bed")));
    ASSERT_TRUE(test::waitUntil([&] { return !seen.empty() && seen.back() == 0.9; }));
    gate->open = true;
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_EQ(seen, (std::vector<double>{0.0, 0.2, 0.5, 0.9}));
    EXPECT_EQ(analyzer.loadingProgress(), 1.0);
}

TEST_F(AnalyzerTest, ANewScanCancelsAReadSilently)
{
    const fs::path data = dir / "data";
    test::writeFile(data / "a.bed", "x");
    scan(data);
    auto gate = reader.addGate();
    analyzer.loadFile(file(QStringLiteral("a.bed")));
    scan(dir / "missing");
    EXPECT_FALSE(analyzer.isLoadingFile());
    EXPECT_EQ(analyzer.errorMessage(), std::nullopt);
    gate->open = true;
}

TEST_F(AnalyzerTest, AddedFilesJoinTheListAfterAScan)
{
    const fs::path data = dir / "data";
    test::writeFile(data / "Anna/m.bed", "x");
    test::writeFile(data / "Anna/z.bed", "x");
    test::writeFile(dir / "Downloads/b.bed", "x");
    test::writeFile(dir / "Downloads/notes.pdf", "x");
    test::writeFile(dir / "Downloads/a.vcf", "##fileformat=VCFv4.2\n");
    gzFile gz = gzopen((dir / "Downloads/kit.csv.gz").c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzputs(gz, "RSID,CHROMOSOME,POSITION,RESULT\nrs1,1,100,AA\n");
    gzclose(gz);

    // Added while the scan runs: queued, and listed after it.
    analyzer.load(data);
    analyzer.add({dir / "Downloads/b.bed", dir / "Downloads/notes.pdf", data / "Anna/z.bed"});
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoading() && !analyzer.isAddingFiles(); }));
    QStringList names;
    for (const DNAFileSummary& f : analyzer.overview().files)
        names.push_back(f.owner + QLatin1Char('|') + f.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Downloads|b.bed"), QStringLiteral("Anna|m.bed"),
                                  QStringLiteral("Anna|z.bed")}));

    // With nothing selected the first file of the new order is selected.
    scan(dir / "empty-missing");
    fs::create_directories(dir / "empty");
    scan(dir / "empty");
    EXPECT_FALSE(analyzer.selectedURL().has_value());
    analyzer.add({dir / "Downloads/kit.csv.gz", dir / "Downloads/b.bed", dir / "Downloads/a.vcf"});
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isAddingFiles(); }));
    ASSERT_EQ(analyzer.overview().files.size(), 3u);
    EXPECT_EQ(analyzer.selectedURL(), dir / "Downloads/a.vcf");
    // An archive unpacks off the main thread; its entries take the archive's folder as owner.
    const DNAFileSummary& unpacked = analyzer.overview().files.back();
    EXPECT_TRUE(unpacked.name.startsWith(QStringLiteral("kit.csv.gz \u203A "))) << unpacked.name.toStdString();
    EXPECT_EQ(unpacked.owner, QStringLiteral("Downloads"));
    EXPECT_EQ(unpacked.archiveURL, dir / "Downloads/kit.csv.gz");
    // Files already listed add nothing, also when given again.
    analyzer.add({dir / "Downloads/a.vcf", dir / "Downloads/kit.csv.gz"});
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isAddingFiles(); }));
    EXPECT_EQ(analyzer.overview().files.size(), 3u);
}

TEST_F(AnalyzerTest, NoByteOfTheDataFolderChanges)
{
    const fs::path data = dir / "data";
    test::writeFile(data / "Anna/regions.bed", "chr1\t0\t10\nchr2\t5\t9\n");
    test::writeFile(data / "Anna/kit.csv", "RSID,CHROMOSOME,POSITION,RESULT\nrs1,1,100,AA\n");
    test::writeFile(data / "Bob/reads.bai", "index");
    test::writeFile(data / "Bob/broken.zip", "no zip");
    const auto before = checksums(data);

    analyzer.setReaderChoice([](const fs::path& f) -> const DNAContentReader& { return contentReaderFor(f); });
    scan(data);
    for (const DNAFileSummary& f : std::vector<DNAFileSummary>(analyzer.overview().files)) {
        analyzer.select(f.url);
        analyzer.loadFile(f);
        ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    }
    analyzer.add({data / "Anna/regions.bed", data / "Bob/broken.zip"});
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isAddingFiles(); }));
    EXPECT_EQ(checksums(data), before);
}

TEST(DataFolderChoice, CandidatesInOrder)
{
    const fs::path app = "/opt/Sorvid Nucleora.app/Contents/bin";
    auto all = [](const fs::path&) { return true; };
    DataFolderSources sources{QStringLiteral("/env/data"), fs::path("/remembered"), app, "/src", "/cwd"};
    EXPECT_EQ(dataFolderCandidates(sources, all),
              (std::vector<fs::path>{"/env/data", "/remembered", "/opt/Sorvid Nucleora.app/Contents/Resources/data",
                                     "/opt/data", "/src/data", "/cwd/data"}));

    // An empty variable is ignored; a set one counts whether or not it exists; "data" folders only when
    // they exist; a program outside a bundle looks beside itself.
    sources.environment = QString();
    sources.remembered.reset();
    sources.applicationDir = "/build/bin";
    auto some = [](const fs::path& p) { return p == "/build/bin/data" || p == "/cwd/data"; };
    EXPECT_EQ(dataFolderCandidates(sources, some), (std::vector<fs::path>{"/build/bin/data", "/cwd/data"}));
    sources.environment = QStringLiteral("/nowhere");
    auto none = [](const fs::path&) { return false; };
    EXPECT_EQ(dataFolderCandidates(sources, none), std::vector<fs::path>{"/nowhere"});
    sources.environment.reset();
    EXPECT_TRUE(dataFolderCandidates(sources, none).empty());
}

TEST(DataFolderChoice, RememberedFolderMustStillExist)
{
    test::TempDir dir;
    Settings settings(dir / "settings.ini");
    EXPECT_EQ(DataFolderMemory::restore(settings), std::nullopt);
    fs::create_directories(dir / "family");
    DataFolderMemory::remember(settings, dir / "family");
    EXPECT_EQ(DataFolderMemory::restore(settings), dir / "family");
    fs::remove(dir / "family");
    EXPECT_EQ(DataFolderMemory::restore(settings), std::nullopt);
    EXPECT_TRUE(settings.contains(DataFolderMemory::settingsKey));
}

TEST(DataFolderChoice, LoadDefaultDataFollowsTheEnvironment)
{
    test::TempDir dir;
    Settings settings(dir / "settings.ini");
    fs::create_directories(dir / "remembered");
    test::writeFile(dir / "env/Anna/a.bed", "chr1\t0\t1\n");
    DataFolderMemory::remember(settings, dir / "remembered");
    ::setenv("SORVID_DATA_DIRECTORY", (dir / "env").c_str(), 1);
    DNAFileAnalyzer analyzer(settings);
    analyzer.loadDefaultData();
    ::unsetenv("SORVID_DATA_DIRECTORY");
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoading(); }));
    EXPECT_EQ(analyzer.dataDirectory(), dir / "env");
    EXPECT_EQ(analyzer.overview().files.size(), 1u);
    EXPECT_EQ(DataFolderMemory::restore(settings), dir / "env");
}
