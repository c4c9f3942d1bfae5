// The hostile inputs of every text target: each ends in a result or the application's Error within
// seconds, and the process stays under 1 GiB at its peak. The time includes writing the input and hashing
// it before and after, which for a line past 64 MiB is most of it.

#include "HostileReaders.h"
#include "Loop.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace sorvid::robustness {
namespace {

#ifdef NDEBUG
constexpr std::chrono::seconds hostileLimit{10};
#else
constexpr std::chrono::seconds hostileLimit{120};
#endif
constexpr long peakLimitKiB = 1L << 20;

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(HostileReaders, TheSeedTransformsDoWhatTheySay)
{
    EXPECT_EQ(withCarriageReturnsOnly("a\r\nb\nc"), QByteArray("a\rb\rc"));
    EXPECT_EQ(cutInLastRecord("rs1\t1\t100\tAG\nrs2\t2\t200\tCT\n"), QByteArray("rs1\t1\t100\tAG\nrs2\t2\t"));
    EXPECT_EQ(cutInLastRecord(">x\nGATTACA"), QByteArray(">x\nGAT"));
}

TEST(HostileReaders, EveryHostileInputEndsInTimeAndSmall)
{
    const std::vector<Target> targets = allTargets();
    const std::vector<HostileInput> inputs = hostileInputs(targets);
    // Every reader of lines is met: the four chip layouts, VCF plain and bgzipped, BED, FASTA, the preview.
    for (const char* name : {"vcf", "vcf-bgzip", "bed", "fasta", "preview-text"})
        EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [&](const HostileInput& in) {
            return in.target == name;
        })) << name;
    test::TempDir folder;
    for (const HostileInput& input : inputs) {
        SCOPED_TRACE(input.target + ": " + input.kind);
        const auto target =
            std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.name == input.target; });
        ASSERT_NE(target, targets.end());
        const auto started = std::chrono::steady_clock::now();
        const CaseOutcome outcome = runCase(*target, input.bytes(), folder.path(), false);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, hostileLimit);
        if (std::getenv("SORVID_HOSTILE_TIMES"))
            std::cerr << input.target << ": " << input.kind << ": "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms, peak "
                      << peakKiB() / 1024 << " MiB\n";
        EXPECT_EQ(outcome.failure, "");
        EXPECT_LT(peakKiB(), peakLimitKiB);
    }
}

} // namespace
} // namespace sorvid::robustness
