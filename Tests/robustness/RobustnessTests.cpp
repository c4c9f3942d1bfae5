// A short round of the robustness loop over every reader, importer and stored file, the damaged inputs that
// once broke a reader, and saves killed at random moments.

#include "Loop.h"
#include "ReferencePackages.h"
#include "SaveLoop.h"
#include "engine/coordinates/LiftOverStore.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/painter/PainterDocument.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace sorvid::robustness {
namespace {

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// The CI round; SORVID_ROBUSTNESS_SEED and SORVID_ROBUSTNESS_ROUNDS choose another.
TEST(Robustness, EveryReaderEndsInAResultOrAnErrorOnDamagedInput)
{
    RoundOptions options;
    options.seed = environmentNumber("SORVID_ROBUSTNESS_SEED", 20'240'601);
    options.rounds = environmentNumber("SORVID_ROBUSTNESS_ROUNDS", 8);
    const RoundResult result = runRound(options);
    EXPECT_TRUE(result.failures.empty()) << joined(result.failures);
    EXPECT_EQ(result.cases, result.tallies.size() * (options.rounds + 1));
    // Every target reads its own seed, and damaged copies of it still reach past the first check.
    const std::vector<Target> targets = allTargets();
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (!targets[i].belowMinimum) {
            EXPECT_GT(result.tallies[i].results, 0u) << targets[i].name;
        }
}

TEST(Robustness, EveryTargetHasAValidSeedAndAUniqueName)
{
    std::set<std::string> names;
    for (const Target& target : allTargets()) {
        EXPECT_TRUE(names.insert(target.name).second) << target.name;
        EXPECT_FALSE(target.seed().isEmpty()) << target.name;
    }
    EXPECT_GT(names.size(), 40u);
}

// Damaged inputs that once hung or broke a reader, each run through the target that found it. The limit
// is on the processor time the process spends, not the wall clock, so that a machine busy with other work
// cannot fail it: far above what the mended reader needs and far below the old cost, in the optimised
// build 0.3 s against 5.7 s; the unoptimised sanitizer build is several times slower in both.
#ifdef NDEBUG
constexpr double regressionLimitSeconds = 3;
#else
constexpr double regressionLimitSeconds = 20;
#endif

/// Processor seconds used by this process so far, all its threads together.
double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Regression {
    std::string target;
    std::string fault;
    std::function<QByteArray()> input;
};

QByteArray manyShortRecords()
{
    QByteArray text;
    const QByteArray line = "GATCACAGGTCTATCACCCTATTAACCACTCACGGGAGCTCTCCATGCATTTGGTATTTT\n";
    for (int i = 0; i < 8000; ++i)
        text += ">mtDNA part " + QByteArray::number(i) + '\n' + line;
    return text;
}

TEST(Robustness, InputsThatOnceBrokeAReaderEndInTime)
{
    const std::vector<Regression> regressions = {
        {"fasta", "8000 short records: the reference's seed index was built again for every record", manyShortRecords},
    };
    const std::vector<Target> targets = allTargets();
    test::TempDir folder;
    for (const Regression& regression : regressions) {
        SCOPED_TRACE(regression.target + ": " + regression.fault);
        const auto target =
            std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.name == regression.target; });
        ASSERT_NE(target, targets.end());
        const double started = processorSeconds();
        const CaseOutcome outcome = runCase(*target, regression.input(), folder.path(), false);
        EXPECT_LT(processorSeconds() - started, regressionLimitSeconds);
        EXPECT_EQ(outcome.failure, "");
    }
}

// Starts the saving child, lets it run until done says so (or for at most the time given) and kills it.
void runSavingChild(
    const std::string& kind, const fs::path& folder, std::chrono::milliseconds longest,
    const std::function<bool()>& done = [] { return false; })
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(SORVID_ROBUSTNESS_PROGRAM),
                {QStringLiteral("--save-loop"), QString::fromStdString(kind), toQString(folder)});
    ASSERT_TRUE(child.waitForStarted(10'000));
    const auto until = std::chrono::steady_clock::now() + longest;
    while (std::chrono::steady_clock::now() < until && !done())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(child.state(), QProcess::Running) << "the saving child stopped by itself";
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(10'000));
}

// The files a save writes before it renames them into place start with a dot.
std::vector<std::string> temporariesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with('.'))
            names.push_back(entry.path().filename().string());
    return names;
}

// Kills the saving child at random moments: the target is always one of the two contents, whole. The
// part files of the killed saves are cleared by a later save, so that they do not pile up.
TEST(Robustness, AKilledSaveLeavesTheOldOrTheNewFileWholeAndNoPileOfTemporaries)
{
    const std::uint64_t seed = environmentNumber("SORVID_ROBUSTNESS_SEED", 20'240'601);
    Random random(seed);
    std::vector<std::unique_ptr<test::TempDir>> folders;
    for (const auto& [name, kind] : saveKinds()) {
        SCOPED_TRACE(name + " (seed " + std::to_string(seed) + ")");
        const test::TempDir& folder = *folders.emplace_back(std::make_unique<test::TempDir>());
        const fs::path target = saveTarget(kind, folder.path());
        const auto [first, second] = saveContents(kind);
        writeFileAtomically(target, first);
        int changes = 0;
        QByteArray last = first;
        for (int kill = 0; kill < 12; ++kill) {
            const auto longest = std::chrono::milliseconds(50 + random.below(kill < 6 ? 400 : 3000));
            if (kill < 11) {
                runSavingChild(name, folder.path(), longest);
            } else {
                // On a slow machine the random moments may all fall before the child's first save ends, so
                // the last kill waits for a finished save: otherwise the test would prove nothing.
                runSavingChild(name, folder.path(), std::chrono::seconds(60),
                               [&] { return test::readFile(target) != last; });
            }
            const QByteArray now = test::readFile(target);
            ASSERT_TRUE(now == first || now == second)
                << "after kill " << kill << ": " << now.size() << " bytes, neither content";
            if (kind == SaveKind::painter) {
                EXPECT_NO_THROW((void)ChromosomePainter::decode(now));
            }
            if (kind == SaveKind::install) {
                EXPECT_NO_THROW((void)LiftOverStore::readChecked(GenomeBuild::grch37, target));
            }
            changes += now != last;
            last = now;
        }
        // Otherwise the child never finished a save and the test proved nothing.
        EXPECT_GT(changes, 0);
    }

    // Past the age at which a part file no longer counts as just created, one more finished save clears
    // those of the killed ones; only the part file of the last kill may be left.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    std::size_t index = 0;
    for (const auto& [name, kind] : saveKinds()) {
        SCOPED_TRACE(name);
        const fs::path folder = folders[index++]->path();
        const fs::path target = saveTarget(kind, folder);
        const QByteArray before = test::readFile(target);
        // Seen while the child runs: it saves the two contents in turn, so by the kill it may have written
        // the earlier one back.
        bool saved = false;
        runSavingChild(name, folder, std::chrono::seconds(60),
                       [&] { return saved = test::readFile(target) != before; });
        EXPECT_TRUE(saved) << "no save finished";
        for (const fs::path& place : std::set<fs::path>{folder, target.parent_path()}) {
            const std::vector<std::string> left = temporariesIn(place);
            EXPECT_LE(left.size(), 1u) << joined(left);
        }
        std::error_code ec;
        fs::remove(target, ec);
    }
}

// The two tables of a ClinVar install are one: a kill just before each rename of an install, a failure
// of each rename, and neither, leave the pair of the old install or of the new one, read back whole
// through the store; so does a first install, where the old state is none.
TEST(Robustness, AnInstallKilledOrFailingAtEachRenameLeavesTheOldOrTheNewPair)
{
    const test::TempDir folder;
    const fs::path older = folder / "older.vcf";
    const fs::path newer = folder / "newer.vcf";
    writeFileAtomically(older, QByteArray::fromStdString(sample::clinVarVcf(sample::clinVarRecords(1001, 3))));
    writeFileAtomically(newer, QByteArray::fromStdString(sample::clinVarVcf(sample::clinVarRecords(1100, 7))));
    ClinVarStore& store = ClinVarStore::shared();
    const auto pair = [&] {
        const auto main = store.entries(GenomeBuild::grch37);
        const auto other = store.other(GenomeBuild::grch37);
        return std::pair(main ? main->size() : 0, other ? other->count() : 0);
    };
    const std::pair<std::size_t, std::size_t> none{0, 0}, old{1001, 3}, fresh{1100, 7};
    // Two files written beside the tables, then the two renames into place.
    constexpr int renames = 4;
    for (const char* mode : {"--install-killed", "--install-failing"})
        for (const bool first : {false, true}) {
            std::set<std::pair<std::size_t, std::size_t>> seen;
            const std::pair<std::size_t, std::size_t> before = first ? none : old;
            for (int at = 1; at <= renames + 1; ++at) {
                SCOPED_TRACE(std::string(mode) + (first ? " first install" : "") + " at rename " + std::to_string(at));
                store.remove(GenomeBuild::grch37);
                if (!first)
                    store.importFile(older, GenomeBuild::grch37);
                QProcess child;
                child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                child.start(QStringLiteral(SORVID_ROBUSTNESS_PROGRAM),
                            {QString::fromLatin1(mode), QString::number(at), toQString(newer)});
                ASSERT_TRUE(child.waitForFinished(60'000));
                if (std::string(mode) == "--install-killed")
                    EXPECT_EQ(child.exitStatus() == QProcess::CrashExit, at <= renames);
                else
                    EXPECT_EQ(child.exitCode() == 1, at <= renames);
                const auto now = pair();
                EXPECT_TRUE(now == before || now == fresh) << now.first << " main records beside " << now.second;
                EXPECT_EQ(pair(), now); // and it stays so
                seen.insert(now);
            }
            EXPECT_EQ(seen, (std::set{before, fresh})); // otherwise the renames were missed
        }
    store.remove(GenomeBuild::grch37);
    // The part files of the killed writes go with the next install; none follows here.
    const fs::path support = ClinVarStore::fileURL(GenomeBuild::grch37).parent_path();
    for (const std::string& name : temporariesIn(support))
        if (name.starts_with(".clinvar-"))
            fs::remove(support / name);
}

} // namespace
} // namespace sorvid::robustness
