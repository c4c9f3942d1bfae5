#include "engine/haplogroups/ChipHaplogroups.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LineReader.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sorvid {

namespace {

constexpr int absent = -1;

/// Where the header put the columns that the reader needs.
struct Columns {
    char delimiter = ',';
    int chromosome = absent;
    int position = absent;
    int genotype = absent;
    int allele1 = absent;
    int allele2 = absent;

    /// The fewest pieces a data line must be split into to reach every column.
    std::size_t piecesNeeded() const
    {
        return std::size_t(std::max({chromosome, position, genotype, allele1, allele2})) + 2;
    }
};

bool isQuoteOrBlank(char c)
{
    return c == '"' || c == ' ' || c == '\t';
}

std::string_view trimQuotesAndBlanks(std::string_view text)
{
    while (!text.empty() && isQuoteOrBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isQuoteOrBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char upperChar(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

/// The columns of a header candidate, or nullopt when it names no chromosome or position column.
std::optional<Columns> headerColumns(std::string_view candidate)
{
    Columns columns;
    columns.delimiter = CSVGenotypeParser::delimiterOf(candidate);
    std::string text;
    text.reserve(candidate.size());
    for (char c : candidate)
        if (c != '"')
            text.push_back(c >= 'A' && c <= 'Z' ? char(c + 32) : c);
    std::vector<std::string_view> pieces;
    // Empty cells are kept: a data line keeps its empty fields, so a dropped cell would shift every
    // column after it.
    bytetext::splitKeepingEmpty(text, columns.delimiter, pieces);
    const auto first = [&](auto matches) {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (matches(bytetext::trimBlanks(pieces[i])))
                return int(i);
        return absent;
    };
    columns.chromosome = first([](std::string_view p) { return p.starts_with("chrom"); });
    columns.position = first([](std::string_view p) { return p == "position" || p == "pos"; });
    if (columns.chromosome == absent || columns.position == absent)
        return std::nullopt;
    columns.genotype = first([](std::string_view p) { return p == "result" || p == "genotype"; });
    columns.allele1 = first([](std::string_view p) { return p == "allele1"; });
    columns.allele2 = first([](std::string_view p) { return p == "allele2"; });
    return columns;
}

char complement(char base)
{
    switch (base) {
    case 'A': return 'T';
    case 'T': return 'A';
    case 'C': return 'G';
    case 'G': return 'C';
    }
    return 0;
}

char transitionPartner(char base)
{
    switch (base) {
    case 'A': return 'G';
    case 'G': return 'A';
    case 'C': return 'T';
    case 'T': return 'C';
    }
    return 0;
}

} // namespace

namespace ChipHaplogroups {

std::optional<char> chromosomeKind(std::string_view chromosome)
{
    const std::string_view trimmed = trimQuotesAndBlanks(chromosome);
    // The longest name that can match is "CHRMT".
    if (trimmed.size() > 5)
        return std::nullopt;
    char upper[5];
    for (std::size_t i = 0; i < trimmed.size(); ++i)
        upper[i] = upperChar(trimmed[i]);
    std::string_view name(upper, trimmed.size());
    if (name.starts_with("CHR"))
        name.remove_prefix(3);
    if (name == "Y" || name == "24")
        return 'Y';
    if (name == "MT" || name == "M" || name == "26")
        return 'M';
    return std::nullopt;
}

std::optional<std::uint8_t> hemizygousBase(std::string_view genotype)
{
    if (genotype.empty() || genotype.size() > 2)
        return std::nullopt;
    const char base = upperChar(genotype.front());
    if (genotype.size() == 2 && upperChar(genotype.back()) != base)
        return std::nullopt;
    if (base != 'A' && base != 'C' && base != 'G' && base != 'T')
        return std::nullopt;
    return std::uint8_t(base);
}

ChipUniparentalMarkers readMarkers(const std::filesystem::path& file, std::int64_t largestCalls)
{
    ChipUniparentalMarkers markers;
    std::optional<Columns> columns;
    std::vector<std::string_view> fields; // reused for every line
    std::string genotype; // allele1 and allele2 joined, reused

    FileStreamingReader::scanLines(
        file, FileStreamingReader::defaultChunkSize, {}, {}, [&](std::string_view line, LineLocation) {
            if (!columns) {
                // Lines before the header, and comments that do not name the usual columns, give nothing.
                if (const auto candidate = CSVGenotypeParser::headerCandidateBytes(line))
                    columns = headerColumns(*candidate);
                return;
            }
            const std::string_view trimmed = bytetext::trimWhite(line);
            if (!trimmed.empty() && trimmed.front() == '#')
                return;
            const std::size_t count =
                bytetext::splitKeepingEmpty(line, columns->delimiter, fields, columns->piecesNeeded());
            if (count <= std::size_t(columns->chromosome) || count <= std::size_t(columns->position))
                return;
            // Autosomal lines, nearly all of the file, end here.
            const auto kind = chromosomeKind(fields[std::size_t(columns->chromosome)]);
            if (!kind)
                return;
            const auto position = parseInt64(trimQuotesAndBlanks(fields[std::size_t(columns->position)]));
            if (!position || *position < 1)
                return;
            const auto field = [&](int index) {
                return index == absent || std::size_t(index) >= count ? std::string_view()
                                                                      : trimQuotesAndBlanks(fields[std::size_t(index)]);
            };
            std::string_view call;
            if (columns->genotype != absent) {
                call = field(columns->genotype);
            } else if (columns->allele1 != absent && columns->allele2 != absent) {
                genotype.assign(field(columns->allele1));
                genotype.append(field(columns->allele2));
                call = genotype;
            }
            const auto base = hemizygousBase(call);
            if (!base)
                return;
            if (*kind == 'Y') {
                const auto [at, added] = markers.y.try_emplace(*position, *base);
                at->second = *base;
                if (added && std::int64_t(markers.y.size()) > largestCalls)
                    throw FileStreamingError::invalidFormat(
                        QStringLiteral("mehr als %1 Datensätze in einer Datei").arg(largestCalls));
            } else if (*position <= mtLength) {
                markers.mt[std::int32_t(*position)] = *base;
            }
        });
    return markers;
}

MtSampleProfile mtProfile(const std::map<std::int32_t, std::uint8_t>& mt)
{
    const std::string& reference = PhyloTreeMT::shared().rcrs;
    MtSampleProfile profile;
    profile.sequenceLength = std::int64_t(mt.size());
    // The map is ordered by position, so mutations and covered come out ascending.
    for (const auto& [position, call] : mt) {
        if (position < 1 || std::size_t(position) > reference.size())
            continue;
        profile.covered.positions.push_back(position);
        const char base = char(call);
        const char ref = reference[std::size_t(position) - 1];
        if (base == ref)
            continue;
        char reported = base;
        if (complement(ref) != 0) {
            // A chip may read either strand, so only a transition away from the reference is believed:
            // the complement is the reference seen from the other strand, and any other call is taken as
            // the transition partner.
            if (base == complement(ref))
                continue;
            reported = transitionPartner(ref);
        }
        profile.mutations.push_back(std::to_string(position) + reported);
    }
    return profile;
}

QSet<QString> yDerived(const ChipUniparentalMarkers& markers, const YSNPPositionTable& table)
{
    QSet<QString> names;
    for (const auto& [position, base] : markers.y) {
        const YSNPPositionTable::Entry* entry = table.find(position);
        if (!entry || entry->derived != base)
            continue;
        const std::uint32_t count = table.nameCount(*entry);
        for (std::uint32_t i = 0; i < count; ++i)
            names.insert(QString::fromUtf8(table.name(*entry, i)));
    }
    return names;
}

} // namespace ChipHaplogroups

} // namespace sorvid
