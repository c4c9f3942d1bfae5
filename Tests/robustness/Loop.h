#pragma once

// The robustness loop: every target's seed, then rounds of mutated copies of it, each case read under a
// watchdog. A case passes when the reader returns a result or throws the application's Error, leaves its
// input as it was and, when it throws, leaves the installed file of its import as it was. A crash or
// sanitizer report names the seed and case on the way out, so that `--seed S --case N` runs it again.

#include "Targets.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sorvid::robustness {

struct RoundOptions {
    std::uint64_t seed = 1;
    /// Mutated cases per target; the unmutated seed of each target runs first as case 0 of its target.
    std::uint64_t rounds = 10;
    /// Only targets whose name contains this text.
    std::string only;
    /// Only this case number (as printed on failure).
    std::optional<std::uint64_t> onlyCase;
    /// The first case to run, to go on after a hang ended the process.
    std::uint64_t firstCase = 0;
    /// A case that runs longer is reported as a hang and ends the process.
    std::chrono::seconds hangLimit{10};
    /// Progress lines every few thousand cases; none when null.
    std::ostream* log = nullptr;
    /// When set, the chosen cases' inputs are written here under their file names instead of being run.
    std::filesystem::path dumpTo;
};

struct TargetTally {
    std::string name;
    std::uint64_t results = 0;
    std::uint64_t errors = 0;
};

struct RoundResult {
    std::uint64_t cases = 0;
    std::vector<std::string> failures;
    std::vector<TargetTally> tallies;
};

/// Every target of the application, in a fixed order (the case numbers depend on it).
std::vector<Target> allTargets();

/// Case n of a round runs target n % targets, with mutations drawn from seed and n; n below the target
/// count is the target's unmutated seed.
RoundResult runRound(const RoundOptions& options);

struct CaseInput {
    QByteArray bytes;
    /// The mutations applied, joined by "+"; empty for the unmutated seed.
    std::string mutations;
};

/// The input of case number of a round from seed: the target's seed bytes mutated (and wrapped) as the
/// round does it; the seed itself, wrapped, below the target count.
CaseInput caseInput(const Target& target, const QByteArray& seedBytes, std::uint64_t seed, std::uint64_t number,
                    std::size_t targetCount);

struct CaseOutcome {
    /// The reader refused the input with the application's Error.
    bool threw = false;
    /// Why the case failed; empty when it passed.
    std::string failure;
};

/// Writes bytes as the target's input in folder (or where it is stored), runs the target on it and checks
/// what a case must leave behind; empties folder afterwards. No watchdog: the caller times it.
CaseOutcome runCase(const Target& target, const QByteArray& bytes, const std::filesystem::path& folder,
                    bool unmutatedSeed);

/// Makes the process write the running case to standard error when it dies of a signal or a sanitizer
/// report; runRound calls it.
void installCrashReport();

} // namespace sorvid::robustness
