#include "Random.h"

#include <cmath>

namespace sorvid::sample {

namespace {

std::uint64_t splitMix(std::uint64_t& state)
{
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

std::uint64_t mix64(std::uint64_t value)
{
    return splitMix(value);
}

Random::Random(std::uint64_t seed, Stream stream, std::uint64_t substream)
{
    std::uint64_t state = seed ^ mix64(std::uint64_t(stream) * 0x100000001B3ull + substream);
    for (auto& word : m_state)
        word = splitMix(state);
}

std::uint64_t Random::next()
{
    const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

double Random::uniform()
{
    return double(next() >> 11) * 0x1.0p-53;
}

std::uint64_t Random::below(std::uint64_t bound)
{
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = ~std::uint64_t(0) - (~std::uint64_t(0) % bound);
    std::uint64_t value;
    do
        value = next();
    while (value >= limit);
    return value % bound;
}

int Random::poisson(double mean)
{
    const double threshold = std::exp(-mean);
    int count = 0;
    double product = uniform();
    while (product > threshold) {
        ++count;
        product *= uniform();
    }
    return count;
}

} // namespace sorvid::sample
