#include "engine/haplogroups/MtAligner.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/MtFastaText.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "platform/files/ReadOnlyFile.h"

#include <algorithm>
#include <system_error>

namespace sorvid::MtAligner {

namespace {

/// 2 bits a base; nullopt for a window holding anything but A, C, G, T.
std::optional<std::uint32_t> windowCode(std::string_view window)
{
    std::uint32_t code = 0;
    for (const char c : window) {
        std::uint32_t bits = 0;
        switch (c) {
        case 'A': bits = 0; break;
        case 'C': bits = 1; break;
        case 'G': bits = 2; break;
        case 'T': bits = 3; break;
        default: return std::nullopt;
        }
        code = (code << 2) | bits;
    }
    return code;
}

std::string readWholeFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw FileStreamingError::fileNotFound();
    const ReadOnlyFile input(file);
    const auto size = input.size();
    if (!input.isOpen() || !size)
        throw FileStreamingError::cannotOpenFile();
    // A mitogenome file is a few kilobytes; anything beyond this is no mtDNA sequence to align.
    constexpr std::int64_t largestSequenceFile = std::int64_t(64) << 20;
    if (*size > largestSequenceFile)
        throw FileStreamingError::invalidFormat(QStringLiteral("Die Datei ist zu groß für eine mtDNA-Sequenz."));
    std::string bytes(std::size_t(*size), '\0');
    const std::size_t got = input.readAt(0, bytes.data(), bytes.size());
    bytes.resize(got);
    return bytes;
}

} // namespace

MtSampleProfile profile(const std::filesystem::path& fastaURL)
{
    const std::string bytes = readWholeFile(fastaURL);
    if (!bytetext::isUtf8(bytes))
        throw FileStreamingError::invalidFormat(QStringLiteral("Die Datei ist kein UTF-8-Text."));
    return profile(MtFastaText::sequences(bytes));
}

MtSampleProfile profile(const std::vector<std::string>& sequences)
{
    const std::string& ref = PhyloTreeMT::shared().rcrs;
    MtSampleProfile result;
    if (!ref.empty())
        for (const std::string& sequence : sequences)
            if (std::int64_t(sequence.size()) >= shortestSequence
                && std::int64_t(sequence.size()) > longestQuery(std::int64_t(ref.size()), band))
                align(sequence, ref, 0, band); // refuses it before anything is aligned
    std::vector<std::string> mutations;
    std::vector<std::uint8_t> covered(ref.size() + 2, 0);
    // One index for all sequences: a file of many short records costs its length, not records times
    // the reference.
    const SeedIndex seeds(ref);
    for (const std::string& sequence : sequences) {
        if (std::int64_t(sequence.size()) < shortestSequence)
            continue;
        result.sequenceLength += std::int64_t(sequence.size());
        result.unknownBases += std::count(sequence.begin(), sequence.end(), 'N');
        const auto diagonal = seeds.offset(sequence);
        if (!diagonal)
            continue;
        AlignmentResult aligned = align(sequence, ref, *diagonal, band);
        mutations.insert(mutations.end(), std::make_move_iterator(aligned.mutations.begin()),
                         std::make_move_iterator(aligned.mutations.end()));
        for (const std::int32_t position : aligned.covered.positions)
            covered[std::size_t(position)] = 1;
    }
    std::sort(mutations.begin(), mutations.end(), PhyloTreeMT::polyLess);
    mutations.erase(std::unique(mutations.begin(), mutations.end()), mutations.end());
    result.mutations = std::move(mutations);
    for (std::size_t p = 1; p < covered.size(); ++p)
        if (covered[p])
            result.covered.positions.push_back(std::int32_t(p));
    return result;
}

SeedIndex::SeedIndex(std::string_view ref)
{
    if (ref.size() > std::size_t(seedLength)) {
        m_windows.reserve(ref.size() - seedLength + 1);
        for (std::size_t start = 0; start + seedLength <= ref.size(); ++start)
            if (const auto code = windowCode(ref.substr(start, seedLength)))
                m_windows.emplace_back(*code, std::int64_t(start));
        std::sort(m_windows.begin(), m_windows.end());
    }
}

std::optional<std::int64_t> seedOffset(std::string_view query, std::string_view ref)
{
    return SeedIndex(ref).offset(query);
}

std::optional<std::int64_t> SeedIndex::offset(std::string_view query) const
{
    const auto& windows = m_windows;
    // Votes in the order the diagonals were first voted for.
    std::vector<std::pair<std::int64_t, int>> votes;
    for (std::size_t start = 0; start + seedLength <= query.size(); start += seedStep) {
        const auto code = windowCode(query.substr(start, seedLength));
        if (!code)
            continue;
        const auto hit = std::lower_bound(windows.begin(), windows.end(), std::make_pair(*code, std::int64_t(0)));
        if (hit == windows.end() || hit->first != *code)
            continue;
        const std::int64_t diagonal = hit->second - std::int64_t(start);
        const auto vote = std::find_if(votes.begin(), votes.end(), [&](const auto& v) { return v.first == diagonal; });
        if (vote == votes.end())
            votes.emplace_back(diagonal, 1);
        else
            ++vote->second;
    }
    if (votes.empty())
        return std::nullopt;
    const auto best =
        std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return best->first;
}

} // namespace sorvid::MtAligner
