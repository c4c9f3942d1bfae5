#pragma once

// Hostile inputs beside the random mutations: small files made to ask a reader, an importer or the scan
// for gigabytes or minutes (inflation bombs, endless archive entries, deep nesting, trees of millions of
// records, imports that would install what their store cannot read again). Each is made small: where the
// bound it meets is large, the case lowers it through the same parameter the application passes its
// constant to, so that it runs in seconds. A case ends in a refusal (the application's Error) or in a
// result that names what the reader made of it; run checks what must hold besides and throws
// std::runtime_error when it does not.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sorvid::robustness {

struct HostileCase {
    std::string name;
    /// What the input is made to cost.
    std::string attack;
    /// Writes the input into folder (which exists and is empty).
    std::function<void(const std::filesystem::path& folder)> write;
    /// Reads the input as the application does; returns what came of it or throws Error for a refusal.
    std::function<std::string(const std::filesystem::path& folder)> run;
    /// Whether the case must end in a refusal; otherwise in a result.
    bool refused = true;
    /// The most the process may take at its peak, in MiB: below the 1 GiB of every case where a bounded
    /// reader must refuse long before the cost the input asks for.
    double largestPeakMiB = 1024;
    /// The longest the case may run, in seconds, in the plain build; shorter where the cost the input asks
    /// for is time.
    int largestSeconds = 20;
};

std::vector<HostileCase> hostileCases();

/// Runs the case in folder, in this process, under a cap on the address space where the build can take
/// one (not under a sanitizer, which reserves terabytes). Prints one line, "NAME: refused|result: TEXT;
/// S seconds; peak M MiB", to out; returns 0 when the case ended as it must, 1 otherwise.
int runHostileCase(const std::string& name, const std::filesystem::path& folder, std::ostream& out);

/// The address-space cap runHostileCase sets, in bytes.
constexpr long long hostileAddressSpaceCap = 2LL << 30;
/// Whether this build can run under that cap.
bool canCapAddressSpace();

} // namespace sorvid::robustness
