#pragma once
// Deterministic random numbers for the invented family. The same seed and stream give the same sequence on
// every machine and library: no std:: distributions (their output is left to the library), only our own
// arithmetic on xoshiro256**.

#include <cstdint>

namespace sorvid::sample {

/// Independent streams keep one part of the simulation from shifting another when either changes.
enum class Stream : std::uint64_t {
    markers = 1,
    founders,
    meiosis,
    chipErrors,
    mtPrivate,
    reads,
    ystr,
    reference,
};

class Random {
public:
    Random(std::uint64_t seed, Stream stream, std::uint64_t substream = 0);

    std::uint64_t next();
    /// Uniform in [0, 1) with 53 bits.
    double uniform();
    /// Uniform in [0, bound); bound must be above 0.
    std::uint64_t below(std::uint64_t bound);
    /// Poisson-distributed count (Knuth's product method; fine for the small means of crossovers).
    int poisson(double mean);

private:
    std::uint64_t m_state[4];
};

/// A fixed mixing of one value, for bases and qualities that must not depend on any stream's position.
std::uint64_t mix64(std::uint64_t value);

} // namespace sorvid::sample
