#include "engine/comparison/ComparisonEngine.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/Cancellation.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

using namespace sorvid;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

/// A comparer the test steers: each comparison reports its progress steps, takes the next gate, if any,
/// and waits until it opens; the result names the target in its marker count.
class FakeComparer {
public:
    struct Gate {
        std::atomic<bool> open{false};
        bool ignoresCancellation = false;
        std::optional<QString> fails; ///< thrown as an invalid format with this detail
        bool readerCancelled = false; ///< thrown as the readers' cancellation
    };

    std::shared_ptr<Gate> addGate(bool ignoresCancellation = false)
    {
        auto gate = std::make_shared<Gate>();
        gate->ignoresCancellation = ignoresCancellation;
        std::lock_guard lock(m_mutex);
        m_gates.push_back(gate);
        return gate;
    }

    DNAFileAnalyzer::Comparer function()
    {
        return [this](const DNAFileSummary&, const DNAFileSummary& target, const ProgressFn& progress) {
            std::shared_ptr<Gate> gate;
            {
                std::lock_guard lock(m_mutex);
                ++m_started;
                if (!m_gates.empty()) {
                    gate = m_gates.front();
                    m_gates.pop_front();
                }
            }
            for (double step : steps)
                progress(step);
            while (gate && !gate->open) {
                if (!gate->ignoresCancellation)
                    throwIfCancelled();
                std::this_thread::sleep_for(1ms);
            }
            if (gate && gate->fails)
                throw FileStreamingError::invalidFormat(*gate->fails);
            if (gate && gate->readerCancelled)
                throw FileStreamingError::cancelled();
            AutosomalComparison result;
            result.snpsB = target.size;
            return FileComparisonResult(result);
        };
    }

    int started() const
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

    std::vector<double> steps;

private:
    mutable std::mutex m_mutex;
    std::deque<std::shared_ptr<Gate>> m_gates;
    int m_started = 0;
};

class CompareModeTest : public ::testing::Test {
protected:
    CompareModeTest()
        : settings(dir / "settings.ini")
        , analyzer(settings)
    {
        analyzer.setComparer(comparer.function());
        // Regions files are comparable with each other whatever their content; a FASTA file that is not
        // mitochondrial has no comparison category.
        test::writeFile(dir / "data" / "anna" / "one.bed", "chr1\t0\t10\n");
        test::writeFile(dir / "data" / "ben" / "two.bed", "chr1\t0\t20\n");
        test::writeFile(dir / "data" / "ben" / "three.bed", "chr1\t5\t30\n");
        test::writeFile(dir / "data" / "ben" / "reads.fasta", ">read\nACGTACGTACGT\n");
        analyzer.load(dir / "data");
        EXPECT_TRUE(test::waitUntil([&] { return !analyzer.isLoading(); }));
    }
    ~CompareModeTest() override { waitForBackgroundJobs(); }

    const DNAFileSummary& file(const QString& name) const
    {
        for (const DNAFileSummary& f : analyzer.overview().files)
            if (f.name == name)
                return f;
        throw std::runtime_error("no file " + name.toStdString());
    }

    bool done() const { return !analyzer.isComparing(); }
    std::int64_t shownTarget() const
    {
        const auto& result = analyzer.comparison();
        return result ? autosomalResult(*result)->snpsB : -1;
    }
    /// Lets late deliveries of abandoned runs arrive, if they were going to.
    void settle()
    {
        waitForBackgroundJobs();
        test::waitUntil([] { return false; }, 50ms);
    }

    test::TempDir dir;
    FakeComparer comparer;
    Settings settings;
    DNAFileAnalyzer analyzer;
};

} // namespace

TEST_F(CompareModeTest, StartingNeedsACategoryAndNeverCountsTheBase)
{
    EXPECT_EQ(analyzer.compatibleCount(), 0);
    EXPECT_FALSE(analyzer.startComparison(file(QStringLiteral("reads.fasta"))));
    EXPECT_FALSE(analyzer.isCompareMode());

    ASSERT_TRUE(analyzer.startComparison(file(QStringLiteral("one.bed"))));
    EXPECT_TRUE(analyzer.isCompareMode());
    EXPECT_EQ(analyzer.compatibleCount(), 2);
    EXPECT_FALSE(analyzer.isCompatibleForComparison(file(QStringLiteral("one.bed"))));
    EXPECT_TRUE(analyzer.isCompatibleForComparison(file(QStringLiteral("two.bed"))));
    EXPECT_FALSE(analyzer.isCompatibleForComparison(file(QStringLiteral("reads.fasta"))));

    // A refused start leaves the compare mode that is on untouched.
    const QUuid request = analyzer.compareRequestID();
    EXPECT_FALSE(analyzer.startComparison(file(QStringLiteral("reads.fasta"))));
    EXPECT_EQ(analyzer.compareBase()->name, QStringLiteral("one.bed"));
    EXPECT_EQ(analyzer.compareRequestID(), request);

    // An incompatible target, or the base itself, starts nothing.
    analyzer.chooseComparisonTarget(file(QStringLiteral("reads.fasta")));
    analyzer.chooseComparisonTarget(file(QStringLiteral("one.bed")));
    EXPECT_FALSE(analyzer.compareTarget());
    EXPECT_EQ(comparer.started(), 0);
}

TEST_F(CompareModeTest, OnlyTheLatestRequestShows)
{
    ASSERT_TRUE(analyzer.startComparison(file(QStringLiteral("one.bed"))));
    const auto first = comparer.addGate(true);
    analyzer.chooseComparisonTarget(file(QStringLiteral("two.bed")));
    EXPECT_TRUE(analyzer.isComparing());
    ASSERT_TRUE(test::waitUntil([&] { return comparer.started() == 1; }));

    // A second target while the first runs: only its result shows.
    analyzer.chooseComparisonTarget(file(QStringLiteral("three.bed")));
    ASSERT_TRUE(test::waitUntil([&] { return done(); }));
    first->open = true;
    settle();
    EXPECT_EQ(analyzer.compareTarget()->name, QStringLiteral("three.bed"));
    EXPECT_EQ(shownTarget(), file(QStringLiteral("three.bed")).size);

    // A new base while a comparison runs: nothing of the old comparison arrives.
    const auto running = comparer.addGate(true);
    analyzer.chooseComparisonTarget(file(QStringLiteral("two.bed")));
    ASSERT_TRUE(analyzer.startComparison(file(QStringLiteral("two.bed"))));
    EXPECT_FALSE(analyzer.isComparing());
    EXPECT_FALSE(analyzer.comparison());
    running->open = true;
    settle();
    EXPECT_FALSE(analyzer.comparison());
    EXPECT_FALSE(analyzer.compareError());
    EXPECT_FALSE(analyzer.compareTarget());

    // Ending during a comparison stops it at once; the late result is ignored.
    const auto ending = comparer.addGate(true);
    analyzer.chooseComparisonTarget(file(QStringLiteral("three.bed")));
    analyzer.endComparison();
    EXPECT_FALSE(analyzer.isComparing() || analyzer.isCompareMode() || analyzer.compareBase());
    ending->open = true;
    settle();
    EXPECT_FALSE(analyzer.comparison());
}

TEST_F(CompareModeTest, FailuresShowTheirTextButCancellationsNone)
{
    ASSERT_TRUE(analyzer.startComparison(file(QStringLiteral("one.bed"))));
    const auto failing = comparer.addGate();
    failing->fails = QStringLiteral("kaputt");
    failing->open = true;
    analyzer.chooseComparisonTarget(file(QStringLiteral("two.bed")));
    ASSERT_TRUE(test::waitUntil([&] { return done(); }));
    EXPECT_EQ(analyzer.compareError(), QStringLiteral("Ungültiges Dateiformat: kaputt"));
    EXPECT_FALSE(analyzer.comparison());
    EXPECT_EQ(analyzer.compareTarget()->name, QStringLiteral("two.bed"));

    const auto cancelled = comparer.addGate();
    cancelled->readerCancelled = true;
    cancelled->open = true;
    analyzer.chooseComparisonTarget(file(QStringLiteral("three.bed")));
    EXPECT_FALSE(analyzer.compareError());
    ASSERT_TRUE(test::waitUntil([&] { return done(); }));
    EXPECT_FALSE(analyzer.compareError());
    EXPECT_FALSE(analyzer.comparison());
}

TEST_F(CompareModeTest, ProgressStartsAtZeroAndSurvivesTheEnd)
{
    comparer.steps = {0.2, 0.205, 0.5, 0.4};
    ASSERT_TRUE(analyzer.startComparison(file(QStringLiteral("one.bed"))));
    const auto gate = comparer.addGate();
    analyzer.chooseComparisonTarget(file(QStringLiteral("two.bed")));
    EXPECT_EQ(analyzer.compareProgress(), 0.0);
    ASSERT_TRUE(test::waitUntil([&] { return analyzer.compareProgress() >= 0.5; }));
    test::waitUntil([] { return false; }, 50ms);
    // 0.205 moved too little and 0.4 went back: neither is published.
    EXPECT_EQ(analyzer.compareProgress(), 0.5);
    gate->open = true;
    ASSERT_TRUE(test::waitUntil([&] { return done(); }));

    analyzer.endComparison();
    EXPECT_EQ(analyzer.compareProgress(), 0.5);
    ASSERT_TRUE(analyzer.startComparison(file(QStringLiteral("one.bed"))));
    EXPECT_EQ(analyzer.compareProgress(), 0.5);
    comparer.steps = {};
    analyzer.chooseComparisonTarget(file(QStringLiteral("three.bed")));
    EXPECT_EQ(analyzer.compareProgress(), 0.0);
}

TEST(ComparisonDispatch, RefusesMixedCategoriesBeforeOpeningAnything)
{
    const auto summary = [](const char* path, DNAFileKind kind) {
        DNAFileSummary file;
        file.url = fs::path("/nonexistent") / path;
        file.name = QString::fromUtf8(path);
        file.kind = kind;
        return file;
    };
    const DNAFileSummary yList = summary("snps.csv", DNAFileKind::yDNA);
    const DNAFileSummary bed = summary("regions.bed", DNAFileKind::regions);
    const DNAFileSummary bam = summary("reads.bam", DNAFileKind::sequence);
    const DNAFileSummary chip = summary("chip.txt", DNAFileKind::autosomal);
    const QString notComparable = QStringLiteral("Ungültiges Dateiformat: Diese Dateien sind nicht vergleichbar.");
    EXPECT_EQ(test::failureOf([&] { ComparisonEngine::compare(yList, bed, {}); }), notComparable);
    EXPECT_EQ(test::failureOf([&] { ComparisonEngine::compare(bam, bam, {}); }), notComparable);
    // A pair of one category reaches its comparer, which opens the file and fails there.
    EXPECT_EQ(test::failureOf([&] { ComparisonEngine::compare(chip, chip, {}); }),
              FileStreamingError::cannotOpenFile().description());
    const QString missingBed = test::failureOf([&] { ComparisonEngine::compareRegions(bed.url, bed.url, {}); });
    EXPECT_NE(missingBed, notComparable);
    EXPECT_EQ(test::failureOf([&] { ComparisonEngine::compare(bed, bed, {}); }), missingBed);
}
