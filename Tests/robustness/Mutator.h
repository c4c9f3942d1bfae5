#pragma once

// Seeded damage for the robustness loop: every case is a seed input and a short chain of mutations drawn
// from a generator that depends only on the loop's seed and the case number, so a failing case is run
// again alone with the same two numbers.

#include <QByteArray>

#include <cstdint>
#include <string>

namespace sorvid::robustness {

class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint64_t next();
    /// A number in [0, bound); bound must be positive.
    std::uint64_t below(std::uint64_t bound) { return next() % bound; }
    bool chance(int percent) { return below(100) < std::uint64_t(percent); }

private:
    std::uint64_t m_state;
};

/// Whether the input is text with numeric fields or a binary layout of little-endian integers.
enum class Shape { text, binary };

/// Applies one to four mutations and returns their names, joined by "+", for the report of a failure.
std::string mutate(QByteArray& bytes, Shape shape, Random& random);

/// The largest input a mutation grows to; repeats stop here.
inline constexpr qsizetype maximumMutatedBytes = qsizetype(6) << 20;

} // namespace sorvid::robustness
