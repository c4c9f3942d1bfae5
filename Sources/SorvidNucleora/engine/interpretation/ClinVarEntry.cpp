#include "engine/interpretation/ClinVarEntry.h"

#include "engine/coordinates/ByteFields.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <charconv>

namespace sorvid {

namespace {

constexpr std::int64_t firstPositionBeyondKey = std::int64_t(1) << 32;
constexpr std::int64_t firstChromosomeBeyondKey = std::int64_t(1) << 31;

const std::string_view noCondition = "\xE2\x80\x94"; // an em dash

bool isBase(char c)
{
    return c == 'A' || c == 'C' || c == 'G' || c == 'T';
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

/// Cuts a VCF line into its eight fixed columns without allocating; the eighth keeps the rest.
bool splitEight(std::string_view line, std::array<std::string_view, 8>& fields)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos)
            return false;
        fields[i] = line.substr(start, tab - start);
        start = tab + 1;
    }
    fields[7] = line.substr(start);
    return true;
}

std::optional<std::int64_t> vcfChromosome(std::string_view field)
{
    if (const auto number = ByteFields::chromosome(field))
        return *number;
    if (equalsNoCase(field, "MT") || equalsNoCase(field, "M") || equalsNoCase(field, "CHRM")
        || equalsNoCase(field, "CHRMT"))
        return clinVarMitochondrion;
    return std::nullopt;
}

/// out = the value with every "_" turned into a blank, as valid UTF-8.
void assignBlanked(std::string& out, std::string_view value)
{
    out.clear();
    appendValidUtf8(out, value);
    for (char& c : out)
        if (c == '_')
            c = ' ';
}

void assignValid(std::string& out, std::string_view value)
{
    out.clear();
    appendValidUtf8(out, value);
}

/// GENEINFO=BRCA1:672|NBR2:10230 gives "BRCA1, NBR2": of each piece the first non-empty part between
/// colons.
void assignGenes(std::string& out, std::optional<std::string_view> value)
{
    out.clear();
    if (!value)
        return;
    std::string_view rest = *value;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        std::string_view piece = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        while (!piece.empty()) {
            const std::size_t colon = piece.find(':');
            const std::string_view part = piece.substr(0, colon);
            if (!part.empty()) {
                if (!out.empty())
                    out.append(", ");
                appendValidUtf8(out, part);
                break;
            }
            if (colon == std::string_view::npos)
                break;
            piece.remove_prefix(colon + 1);
        }
    }
}

/// CLNDN=Hereditary_cancer|not_specified gives "Hereditary cancer"; nothing left gives "—".
void assignConditions(std::string& out, std::optional<std::string_view> value)
{
    out.clear();
    std::string_view rest = value.value_or(std::string_view());
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        const std::string_view piece = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        // Compared after the underscores became blanks, as the names are shown.
        if (piece.empty() || piece == "not_provided" || piece == "not_specified" || piece == "not provided"
            || piece == "not specified")
            continue;
        if (!out.empty())
            out.append("; ");
        const std::size_t from = out.size();
        appendValidUtf8(out, piece);
        for (std::size_t i = from; i < out.size(); ++i)
            if (out[i] == '_')
                out[i] = ' ';
    }
    if (out.empty())
        out.assign(noCondition);
}

void appendField(std::string& out, std::string_view field)
{
    const std::size_t from = out.size();
    out.append(field);
    for (std::size_t i = from; i < out.size(); ++i)
        if (out[i] == '\t')
            out[i] = ' ';
}

void appendNumber(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

std::optional<std::uint64_t> clinVarKey(std::int64_t chromosome, std::int64_t position)
{
    if (chromosome < 0 || chromosome >= firstChromosomeBeyondKey || position < 0 || position >= firstPositionBeyondKey)
        return std::nullopt;
    return (std::uint64_t(chromosome) << 32) + std::uint64_t(position);
}

std::optional<ClinVarEntry::Category> ClinVarCategories::fromRaw(int raw)
{
    if (raw < 0 || raw > 7)
        return std::nullopt;
    return ClinVarEntry::Category(raw);
}

bool ClinVarCategories::defaultShown(ClinVarEntry::Category category)
{
    return category <= ClinVarEntry::Category::protective;
}

ClinVarEntry::Category ClinVarCategories::of(std::string_view significance)
{
    // Lower case with blanks as underscores, in a buffer kept per thread: the importer asks this for
    // millions of lines.
    thread_local std::string text;
    text.assign(significance);
    for (char& c : text) {
        if (c == ' ')
            c = '_';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    using Category = ClinVarEntry::Category;
    if (contains(text, "conflicting"))
        return Category::conflicting;
    if (contains(text, "pathogenic") && !contains(text, "benign"))
        return Category::pathogenic;
    if (contains(text, "risk_factor"))
        return Category::riskFactor;
    // ClinVar's "association_not_found" states that no association was found: no risk factor.
    for (std::size_t at = text.find("association"); at != std::string::npos; at = text.find("association", at + 1))
        if (std::string_view(text).substr(at, 21) != "association_not_found")
            return Category::riskFactor;
    if (contains(text, "drug_response"))
        return Category::drugResponse;
    if (contains(text, "protective"))
        return Category::protective;
    if (contains(text, "uncertain"))
        return Category::uncertain;
    if (contains(text, "benign"))
        return Category::benign;
    return Category::other;
}

ClinVarEntry::Category ClinVarEntry::category() const
{
    return ClinVarCategories::of(significance);
}

int ClinVarEntry::stars(std::string_view reviewStatus)
{
    if (reviewStatus == "practice_guideline")
        return 4;
    if (reviewStatus == "reviewed_by_expert_panel")
        return 3;
    if (reviewStatus == "criteria_provided,_multiple_submitters,_no_conflicts"
        || reviewStatus == "criteria_provided,_multiple_submitters")
        return 2;
    if (reviewStatus == "criteria_provided,_single_submitter"
        || reviewStatus == "criteria_provided,_conflicting_classifications"
        || reviewStatus == "criteria_provided,_conflicting_interpretations")
        return 1;
    return 0;
}

bool ClinVarEntry::parseInto(std::string_view line, ClinVarEntry& entry, bool withCondition)
{
    if (line.empty() || line.front() == '#')
        return false;
    std::array<std::string_view, 8> fields;
    if (!splitEight(line, fields))
        return false;
    const auto chromosome = vcfChromosome(fields[0]);
    const auto position = ByteFields::integer(fields[1]);
    if (!chromosome || !position || !clinVarKey(*chromosome, *position))
        return false;
    if (fields[3].size() != 1 || fields[4].size() != 1)
        return false;
    const char ref = upper(fields[3][0]);
    const char alt = upper(fields[4][0]);
    if (!isBase(ref) || !isBase(alt))
        return false;
    // The eighth field keeps FORMAT and sample columns, if a file has them; they are no part of INFO.
    const std::string_view info = fields[7].substr(0, fields[7].find('\t'));
    const auto significance = ByteFields::info(info, "CLNSIG");
    if (!significance)
        return false;
    entry.chromosome = *chromosome;
    entry.position = *position;
    entry.ref = ref;
    entry.alt = alt;
    assignValid(entry.variationID, fields[2]);
    assignValid(entry.rsID, ByteFields::info(info, "RS").value_or(std::string_view()));
    assignBlanked(entry.significance, *significance);
    assignValid(entry.reviewStatus, ByteFields::info(info, "CLNREVSTAT").value_or(std::string_view()));
    assignGenes(entry.gene, ByteFields::info(info, "GENEINFO"));
    if (withCondition)
        assignConditions(entry.condition, ByteFields::info(info, "CLNDN"));
    return true;
}

std::optional<ClinVarEntry> ClinVarEntry::parseAny(std::string_view vcfLine)
{
    ClinVarEntry entry;
    if (!parseInto(vcfLine, entry, true))
        return std::nullopt;
    return entry;
}

std::string ClinVarEntry::tsv() const
{
    std::string line;
    line.reserve(64 + variationID.size() + rsID.size() + significance.size() + reviewStatus.size() + gene.size()
                 + condition.size());
    appendNumber(line, chromosome);
    line.push_back('\t');
    appendNumber(line, position);
    line.push_back('\t');
    line.push_back(ref == '\t' ? ' ' : ref);
    line.push_back('\t');
    line.push_back(alt == '\t' ? ' ' : alt);
    for (const std::string* field : {&variationID, &rsID, &significance, &reviewStatus, &gene, &condition}) {
        line.push_back('\t');
        appendField(line, *field);
    }
    return line;
}

std::optional<ClinVarEntry> ClinVarEntry::fromTsv(std::string_view line)
{
    std::array<std::string_view, 10> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            if (i != 9)
                return std::nullopt;
            fields[i] = line.substr(start);
        } else {
            fields[i] = line.substr(start, tab - start);
            start = tab + 1;
        }
    }
    const auto chromosome = parseInt64(fields[0]);
    const auto position = parseInt64(fields[1]);
    if (!chromosome || !position || fields[2].empty() || fields[3].empty())
        return std::nullopt;
    ClinVarEntry entry;
    entry.chromosome = *chromosome;
    entry.position = *position;
    entry.ref = fields[2][0];
    entry.alt = fields[3][0];
    assignValid(entry.variationID, fields[4]);
    assignValid(entry.rsID, fields[5]);
    assignValid(entry.significance, fields[6]);
    assignValid(entry.reviewStatus, fields[7]);
    assignValid(entry.gene, fields[8]);
    assignValid(entry.condition, fields[9]);
    return entry;
}

std::optional<QUrl> ClinVarEntry::variationURL() const
{
    if (variationID.empty())
        return std::nullopt;
    // Encoded as one path segment, so that an id of a damaged file can add neither a query nor a path.
    const QByteArray encoded =
        QUrl::toPercentEncoding(QString::fromUtf8(variationID.data(), qsizetype(variationID.size())));
    QUrl url = referenceUrl(ReferenceHost::clinvarLinks, QStringLiteral("/clinvar/variation/"));
    url.setPath(url.path(QUrl::FullyEncoded) + QString::fromLatin1(encoded) + QLatin1Char('/'), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> ClinVarEntry::snpediaURL() const
{
    if (rsID.empty())
        return std::nullopt;
    const QByteArray encoded = QUrl::toPercentEncoding(QString::fromUtf8(rsID.data(), qsizetype(rsID.size())));
    // Appended encoded, so that a "?", "#" or "/" of a damaged file stays inside the one path segment.
    QUrl url = referenceUrl(ReferenceHost::snpedia, QStringLiteral("/index.php/rs"));
    url.setPath(url.path(QUrl::FullyEncoded) + QString::fromLatin1(encoded), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace sorvid
