#include "engine/comparison/GenotypeLoader.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "engine/foundation/LineReader.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <array>
#include <string>

namespace sorvid::AutosomalComparer {

namespace {

constexpr int absent = -1;

/// A VCF line is split into at most this many fields: the ten of the first sample, and the rest.
constexpr std::size_t vcfSplitFields = 11;
constexpr std::size_t vcfRequiredFields = 10;

bool isBase(char c)
{
    return c == 'A' || c == 'C' || c == 'G' || c == 'T';
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

std::string_view trimQuotesAndBlanks(std::string_view text)
{
    const auto trimmable = [](char c) { return c == '"' || c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && trimmable(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && trimmable(text.back()))
        text.remove_suffix(1);
    return text;
}

/// Reserves the builder's arrays once the first lines tell how long a record is.
class Reservation {
public:
    Reservation(const std::filesystem::path& file, bool withSites)
        : m_estimate(fileSize(file).value_or(0))
        , m_withSites(withSites)
    {
    }
    void note(GenotypesBuilder& builder, LineLocation location)
    {
        if (const std::int64_t rows = m_estimate.note(location.offset, location.offset + location.length + 1))
            builder.reserve(std::size_t(rows), m_withSites);
    }

private:
    bytetext::RowEstimate m_estimate;
    bool m_withSites;
};

struct ChipColumns {
    int name = absent;
    int chromosome = absent;
    int position = absent;
    int result = absent;
    int allele1 = absent;
    int allele2 = absent;

    int last() const { return std::max({name, chromosome, position, result, allele1, allele2}); }
};

/// The columns a header names, or none when it lacks the marker, chromosome or position column. Quotes
/// are removed and empty fields keep their place, so that indexes match the data lines.
std::optional<ChipColumns> chipColumns(std::string_view candidate, char delimiter)
{
    std::string text;
    text.reserve(candidate.size());
    for (char c : candidate)
        if (c != '"')
            text.push_back(c);
    std::vector<std::string_view> fields;
    bytetext::splitKeepingEmpty(text, delimiter, fields);

    ChipColumns columns;
    const auto take = [](int& column, int index) {
        if (column == absent)
            column = index;
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string field = lowerAscii(bytetext::trimWhite(fields[i]));
        const int index = int(i);
        if (field == "rsid" || field == "snp" || field == "name")
            take(columns.name, index);
        if (field.starts_with("chrom"))
            take(columns.chromosome, index);
        if (field == "position" || field == "pos")
            take(columns.position, index);
        if (field == "result" || field == "genotype")
            take(columns.result, index);
        if (field == "allele1")
            take(columns.allele1, index);
        if (field == "allele2")
            take(columns.allele2, index);
    }
    if (columns.name == absent || columns.chromosome == absent || columns.position == absent)
        return std::nullopt;
    return columns;
}

Genotypes loadChipTable(const std::filesystem::path& file, bool keepNames, const ProgressFn& progress,
                        std::size_t largestKeptBytes)
{
    GenotypesBuilder builder(keepNames, false, largestKeptBytes);
    Reservation reservation(file, false);
    std::optional<ChipColumns> columns;
    char delimiter = ',';
    std::vector<std::string_view> fields;
    std::string genotype;

    FileStreamingReader::scanLines(
        file, FileStreamingReader::defaultChunkSize, progress, {}, [&](std::string_view line, LineLocation location) {
            const auto candidate = CSVGenotypeParser::headerCandidateBytes(line);
            if (!candidate)
                return;
            if (!columns) {
                delimiter = CSVGenotypeParser::delimiterOf(*candidate);
                columns = chipColumns(*candidate, delimiter);
                return;
            }
            if (bytetext::trimWhite(line).front() == '#')
                return;
            reservation.note(builder, location);

            const std::size_t count =
                bytetext::splitKeepingEmpty(line, delimiter, fields, std::size_t(columns->last()) + 2);
            const auto field = [&](int index) -> std::optional<std::string_view> {
                if (index == absent || std::size_t(index) >= count)
                    return std::nullopt;
                return trimQuotesAndBlanks(fields[std::size_t(index)]);
            };
            const auto chromosomeText = field(columns->chromosome);
            const auto positionText = field(columns->position);
            if (!chromosomeText || !positionText)
                return;
            const auto chromosome = chromosomeNumber(*chromosomeText);
            const auto position = parseInt64(*positionText);
            if (!chromosome || !position || *position < 1)
                return;

            genotype.clear();
            if (const auto result = field(columns->result)) {
                genotype.assign(*result);
            } else if (const auto allele1 = field(columns->allele1), allele2 = field(columns->allele2);
                       allele1 && allele2) {
                genotype.assign(*allele1);
                genotype.append(*allele2);
            }
            builder.addCall(*chromosome, *position, genotype, field(columns->name).value_or(std::string_view()));
        });
    return builder.finish();
}

/// The FILTER values of a site that may be read.
bool passes(std::string_view filter)
{
    return filter == "PASS" || filter == ".";
}

/// Reads one VCF data line into the builder; a line whose CHROM and POS form a key is always recorded as
/// a listed site, with its REF base only when it is usable.
class VCFLineReader {
public:
    explicit VCFLineReader(GenotypesBuilder& builder)
        : m_builder(builder)
    {
    }

    /// line is a data line: not empty, not a header.
    void read(std::string_view line)
    {
        const std::size_t count = bytetext::splitKeepingEmpty(line, '\t', m_fields, vcfSplitFields);
        if (count < 2)
            return;
        const auto chromosome = chromosomeNumber(m_fields[0]);
        const auto position = m_fields[1].empty() ? std::nullopt : parseInt64(m_fields[1]);
        if (!chromosome || !position)
            return;
        const auto key = makeMarkerKey(*chromosome, *position);
        if (!key)
            return;
        m_builder.addSite(*key, usableReference(*chromosome, *position, count));
    }

private:
    /// Stores the site's call when there is one; returns its REF base when the site is usable, else 0.
    char usableReference(int chromosome, std::int64_t position, std::size_t count)
    {
        if (count < vcfRequiredFields || !passes(m_fields[6]) || m_fields[3].size() != 1)
            return 0;
        const char ref = upper(m_fields[3].front());
        if (!isBase(ref))
            return 0;

        // One byte an allele, its base or 0 when it is no single base: a line of many ALT alleles costs a
        // fraction of its length, and each allele of the call is found at once.
        m_alleleBases.clear();
        m_alleleBases.push_back(ref);
        bytetext::forEachNonEmpty(m_fields[4], ',', [&](std::string_view alt) {
            m_alleleBases.push_back(alt.size() == 1 ? upper(alt.front()) : 0);
        });

        const auto gtIndex = bytetext::indexOfNonEmpty(m_fields[8], ':', "GT");
        if (!gtIndex)
            return 0;
        const auto gt = bytetext::pieceAt(m_fields[9], ':', *gtIndex);
        if (!gt)
            return 0;

        m_bases.clear();
        bool usable = true;
        bytetext::forEachNonEmpty(*gt, '/', [&](std::string_view slashed) {
            bytetext::forEachNonEmpty(slashed, '|', [&](std::string_view piece) {
                const auto index = parseUnsigned(piece);
                if (!index || *index >= m_alleleBases.size() || m_alleleBases[std::size_t(*index)] == 0) {
                    usable = false;
                    return;
                }
                m_bases.push_back(m_alleleBases[std::size_t(*index)]);
            });
        });
        if (!usable)
            return 0;

        const auto code = m_builder.addCall(chromosome, position, m_bases, m_fields[2]);
        if (code && *code == makeGenotypeCode(ref, ref))
            m_builder.countReferenceCall();
        return ref;
    }

    GenotypesBuilder& m_builder;
    std::vector<std::string_view> m_fields;
    std::vector<char> m_alleleBases;
    std::string m_bases;
};

} // namespace

Genotypes load(const std::filesystem::path& file, bool keepNames, const ProgressFn& progress,
               std::size_t largestKeptBytes)
{
    if (equalsNoCase(file.extension().string(), ".vcf"))
        return loadVCF(file, keepNames, progress, largestKeptBytes);
    return loadChipTable(file, keepNames, progress, largestKeptBytes);
}

Genotypes loadVCF(const std::filesystem::path& file, bool keepNames, const ProgressFn& progress,
                  std::size_t largestKeptBytes)
{
    GenotypesBuilder builder(keepNames, true, largestKeptBytes);
    Reservation reservation(file, true);
    VCFLineReader reader(builder);
    FileStreamingReader::scanLines(file, FileStreamingReader::defaultChunkSize, progress, {},
                                   [&](std::string_view line, LineLocation location) {
                                       if (line.empty() || line.front() == '#')
                                           return;
                                       reservation.note(builder, location);
                                       reader.read(line);
                                   });
    return builder.finish();
}

} // namespace sorvid::AutosomalComparer
