#include "engine/population/KitCalls.h"

#include "engine/foundation/ChromosomeNumber.h"

#include <algorithm>
#include <numeric>

namespace sorvid {

namespace {

bool isBase(char c)
{
    return c == 'A' || c == 'C' || c == 'G' || c == 'T';
}

/// The two bases of a genotype text, or none.
std::optional<std::uint16_t> genotypeCode(std::string_view text)
{
    // A VCF record shows its call as "0/1 (A/G)"; the bases stand in the parentheses.
    if (const std::size_t open = text.find('('); open != std::string_view::npos) {
        const std::size_t close = text.find(')', open);
        if (close == std::string_view::npos)
            return std::nullopt;
        text = text.substr(open + 1, close - open - 1);
    }
    char bases[2];
    int count = 0;
    for (const char c : text) {
        if (c == '/' || c == '|')
            continue;
        if (!isBase(c) || count == 2)
            return std::nullopt;
        bases[count++] = c;
    }
    if (count == 0)
        return std::nullopt;
    if (count == 1)
        bases[1] = bases[0];
    const auto a = std::uint8_t(std::min(bases[0], bases[1])), b = std::uint8_t(std::max(bases[0], bases[1]));
    return std::uint16_t((a << 8) | b);
}

} // namespace

KitCalls kitCalls(const VariantList& variants)
{
    std::vector<std::pair<std::uint64_t, std::uint16_t>> calls;
    calls.reserve(variants.size());
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (variants.isNoCall(i))
            continue;
        const std::int64_t position = variants.position(i);
        if (position < 1 || position > 0xFFFFFFFFll)
            continue;
        const auto chromosome = chromosomeNumber(variants.chromosome(i));
        if (!chromosome)
            continue;
        const auto code = genotypeCode(variants.genotype(i));
        if (!code)
            continue;
        calls.emplace_back((std::uint64_t(*chromosome) << 32) | std::uint64_t(position), *code);
    }
    // Stable, so that of two calls at one key the later one in the file comes last and stands.
    std::stable_sort(calls.begin(), calls.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    KitCalls result;
    result.keys.reserve(calls.size());
    result.codes.reserve(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (i + 1 < calls.size() && calls[i + 1].first == calls[i].first)
            continue;
        result.keys.push_back(calls[i].first);
        result.codes.push_back(calls[i].second);
    }
    return result;
}

} // namespace sorvid
