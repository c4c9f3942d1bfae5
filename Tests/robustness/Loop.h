#pragma once

// The robustness loop: every target's seed, then rounds of mutated copies of it, each case read under a
// watchdog. A case passes when the reader returns a result or throws the application's Error, leaves its
// input as it was and, when it throws, leaves the installed file of its import as it was. A crash or
// sanitizer report names the seed and case on the way out, so that `--seed S --case N` runs it again.

#include "Targets.h"

#include <chrono>
#include <cstdint>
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
    /// A case that runs longer is reported as a hang and ends the process.
    std::chrono::seconds hangLimit{10};
    /// Progress lines every few thousand cases; none when null.
    std::ostream* log = nullptr;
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

/// Makes the process write the running case to standard error when it dies of a signal or a sanitizer
/// report; runRound calls it.
void installCrashReport();

} // namespace sorvid::robustness
