#include "engine/foundation/LastRecord.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/DataFolderModel.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <vector>

namespace sorvid {

using bytetext::trimBlanks;

namespace {

/// The fields of a line split at separator, or at runs of blanks and tabs when separator is a blank.
std::vector<std::string_view> fieldsOf(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    if (separator != ' ') {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = line.find(separator, start);
            fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            if (end == std::string_view::npos)
                return fields;
            start = end + 1;
        }
    }
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        if (at > start)
            fields.push_back(line.substr(start, at - start));
    }
    return fields;
}

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view unquoted(std::string_view field)
{
    field = trimBlanks(field);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        return trimBlanks(field.substr(1, field.size() - 2));
    return field;
}

// ---- chip raw data and other tables

/// A chip call as the layouts write it: one or two letters of A, C, G, T, D, I, or a no-call of "-", "0", "?".
bool isCall(std::string_view text)
{
    return (text.size() == 1 || text.size() == 2) && std::all_of(text.begin(), text.end(), [](char c) {
               return std::string_view("ACGTDIacgtdi").find(c) != std::string_view::npos;
           });
}

bool isNoCall(std::string_view text)
{
    return (text.size() == 1 || text.size() == 2)
        && std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || c == '0' || c == '?'; });
}

/// Whether a chip chromosome (as written: "7", "chr7", "X", "26") is one of the autosomes 1 to 22.
bool isAutosome(std::string_view chromosome)
{
    chromosome = unquoted(chromosome);
    if (chromosome.size() > 3 && equalsNoCase(chromosome.substr(0, 3), "chr"))
        chromosome.remove_prefix(3);
    const auto number = parseInt64(chromosome);
    return number && *number >= 1 && *number <= 22;
}

/// Every chip layout writes the chromosome second.
constexpr std::size_t chipChromosomeColumn = 1;

bool tableRecordWhole(std::string_view previous, std::string_view last, char separator)
{
    const std::vector<std::string_view> before = fieldsOf(previous, separator);
    const std::vector<std::string_view> fields = fieldsOf(last, separator);
    const std::string_view rawLast = trimBlanks(fields.back());
    // A quoted field cut short has lost its closing quote.
    if (rawLast.starts_with('"') && (rawLast.size() < 2 || !rawLast.ends_with('"')))
        return false;
    const std::string_view pattern = unquoted(before.back());
    const std::string_view value = unquoted(rawLast);
    if (value.empty())
        return pattern.empty();
    if (!(isCall(pattern) || isNoCall(pattern)) || value.size() >= pattern.size())
        return true;
    // A call shorter than the one before: one copy is written for X, Y and the mitochondria, so a single
    // letter is whole there when the line before is another chromosome's or a no-call written twice. On an
    // autosome, or after a two-letter call of the same chromosome, the second letter was cut away.
    if (fields.size() <= chipChromosomeColumn || before.size() <= chipChromosomeColumn)
        return false;
    const std::string_view chromosome = unquoted(fields[chipChromosomeColumn]);
    if (isAutosome(chromosome) || !isCall(value))
        return false;
    return chromosome != unquoted(before[chipChromosomeColumn]) || isNoCall(pattern);
}

// ---- VCF

/// The number of alleles of a genotype ("0/1", "1", ".|."), or 0 when it is not one.
std::size_t ploidyOf(std::string_view genotype)
{
    std::size_t alleles = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = genotype.find_first_of("/|", start);
        const std::string_view allele = genotype.substr(start, end == std::string_view::npos ? end : end - start);
        if (allele != "." && !allDigits(allele))
            return 0;
        ++alleles;
        if (end == std::string_view::npos)
            return alleles;
        start = end + 1;
    }
}

constexpr std::size_t vcfInfoColumn = 7, vcfFormatColumn = 8, vcfChromosomeColumn = 0;

bool vcfRecordWhole(std::string_view previous, std::string_view last)
{
    const std::vector<std::string_view> fields = fieldsOf(last, '\t');
    if (fields.size() <= vcfInfoColumn)
        return false;
    if (fields.size() == vcfInfoColumn + 1) {
        const std::string_view info = fields[vcfInfoColumn];
        return !info.empty() && std::string_view("=;,").find(info.back()) == std::string_view::npos;
    }
    const std::string_view format = fields[vcfFormatColumn];
    if (format.empty() || format.back() == ':')
        return false;
    if (fields.size() == vcfFormatColumn + 1)
        return true;
    // The last sample column: a value for every FORMAT key, the last value not empty.
    const std::string_view sample = fields.back();
    if (sample == ".")
        return true;
    if (std::count(sample.begin(), sample.end(), ':') != std::count(format.begin(), format.end(), ':'))
        return false;
    if (sample.empty() || sample.back() == ':')
        return false;
    if (format != "GT")
        return true;
    // A genotype alone: well formed, and not fewer alleles than the same sample's call on the line before
    // when that is on the same chromosome (a cut "0/1" reads "0").
    const std::size_t ploidy = ploidyOf(sample);
    if (ploidy == 0)
        return false;
    const std::vector<std::string_view> before = fieldsOf(previous, '\t');
    if (before.size() != fields.size() || before[vcfChromosomeColumn] != fields[vcfChromosomeColumn])
        return true;
    const std::string_view previousSample = before.back();
    const std::string_view previousGenotype = previousSample.substr(0, previousSample.find(':'));
    return ploidy >= ploidyOf(previousGenotype);
}

// ---- BED

bool isScore(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return allDigits(text);
    return allDigits(text.substr(0, point)) && allDigits(text.substr(point + 1));
}

/// A comma-separated list of count integers, optionally with a comma after the last.
bool isIntegerList(std::string_view text, std::string_view count)
{
    if (text.ends_with(','))
        text.remove_suffix(1);
    const auto expected = parseInt64(count);
    if (!expected)
        return false;
    std::int64_t items = 0;
    for (const std::string_view item : fieldsOf(text, ',')) {
        if (!allDigits(item))
            return false;
        ++items;
    }
    return items == *expected;
}

bool bedRecordWhole(std::string_view last, char separator)
{
    const std::vector<std::string_view> fields = fieldsOf(last, separator);
    const std::string_view value = trimBlanks(fields.back());
    if (value.empty())
        return false;
    switch (fields.size()) {
    case 1:
    case 2: return false;
    case 3: { // the end, which never lies before the start
        const auto start = parseInt64(trimBlanks(fields[1]));
        const auto end = allDigits(value) ? parseInt64(value) : std::nullopt;
        return start && end && *end >= *start;
    }
    case 5: return isScore(value);
    case 6: return value == "+" || value == "-" || value == ".";
    case 7:
    case 8:
    case 10: return allDigits(value);
    case 9: return value == "0" || isIntegerList(value, "3");
    case 11:
    case 12: return isIntegerList(value, trimBlanks(fields[9]));
    default: return true; // a name, or a column of the file's own
    }
}

} // namespace

RecordLayout recordLayoutOf(const std::filesystem::path& file)
{
    const std::string ext = lowerExtension(file);
    if (ext == "vcf")
        return RecordLayout::vcf;
    if (ext == "bed")
        return RecordLayout::bed;
    return RecordLayout::table;
}

bool lastRecordWhole(RecordLayout layout, std::string_view previous, std::string_view last, char separator)
{
    switch (layout) {
    case RecordLayout::table: return tableRecordWhole(previous, last, separator);
    case RecordLayout::vcf: return vcfRecordWhole(previous, last);
    case RecordLayout::bed: return bedRecordWhole(last, separator);
    }
    return true;
}

} // namespace sorvid
