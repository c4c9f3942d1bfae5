#include "engine/interpretation/GWASAssociation.h"

#include "platform/http/ReferenceHosts.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"

#include <array>

namespace sorvid {

namespace {

constexpr int fieldCount = 12;

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

QString qtext(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The last non-empty piece of text cut at "-", or an empty view.
std::string_view lastPiece(std::string_view text)
{
    while (!text.empty() && text.back() == '-')
        text.remove_suffix(1);
    const std::size_t dash = text.rfind('-');
    return dash == std::string_view::npos ? text : text.substr(dash + 1);
}

/// The page at path on host, each segment percent-encoded, so that an identifier from a file can
/// neither leave its segment nor add a query or fragment.
QUrl linkUrl(ReferenceHost host, const QStringList& segments)
{
    QUrl url = referenceUrl(host, QStringLiteral("/"));
    QString path = url.path(QUrl::FullyEncoded);
    path.chop(1);
    for (const QString& segment : segments)
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

} // namespace

std::optional<GWASAssociation::Columns> GWASAssociation::Columns::fromHeader(const std::vector<std::string_view>& cells)
{
    Columns columns;
    const std::array<std::pair<int*, std::string_view>, fieldCount> names{{
        {&columns.pubmed, "PUBMEDID"},
        {&columns.author, "FIRST AUTHOR"},
        {&columns.date, "DATE"},
        {&columns.trait, "DISEASE/TRAIT"},
        {&columns.genes, "MAPPED_GENE"},
        {&columns.riskAllele, "STRONGEST SNP-RISK ALLELE"},
        {&columns.snps, "SNPS"},
        {&columns.frequency, "RISK ALLELE FREQUENCY"},
        {&columns.pValue, "P-VALUE"},
        {&columns.pText, "P-VALUE (TEXT)"},
        {&columns.effect, "OR OR BETA"},
        {&columns.ci, "95% CI (TEXT)"},
    }};
    for (const auto& [field, name] : names) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (equalsNoCase(cells[i], name)) {
                *field = int(i);
                break;
            }
        if (*field < 0)
            return std::nullopt;
    }
    return columns;
}

std::optional<GWASAssociation> GWASAssociation::parse(const std::vector<std::string_view>& cells,
                                                      const Columns& columns)
{
    for (const int index :
         {columns.pubmed, columns.author, columns.date, columns.trait, columns.genes, columns.riskAllele, columns.snps,
          columns.frequency, columns.pValue, columns.pText, columns.effect, columns.ci})
        if (index < 0 || std::size_t(index) >= cells.size())
            return std::nullopt;

    // One SNP named by its rs number; "rs1; rs2", "rs1 x rs2" and "chr1:123" are refused.
    const std::string_view snp = trimmed(cells[std::size_t(columns.snps)]);
    if (snp.size() < 3 || !snp.starts_with("rs"))
        return std::nullopt;
    for (const char c : snp.substr(2))
        if (!isDigit(c))
            return std::nullopt;

    // "rs7412-T": the risk allele of the same SNP, one base.
    const std::string_view risk = trimmed(cells[std::size_t(columns.riskAllele)]);
    if (risk.size() <= snp.size() || !risk.starts_with(snp) || risk[snp.size()] != '-')
        return std::nullopt;
    const std::string_view allele = lastPiece(risk);
    if (allele.size() != 1)
        return std::nullopt;
    const char base = upperAscii(allele).front();
    if (base != 'A' && base != 'C' && base != 'G' && base != 'T')
        return std::nullopt;

    const std::optional<PValue> p = PValue::parse(trimmed(cells[std::size_t(columns.pValue)]));
    static const PValue threshold = *PValue::parse("5e-8");
    if (!p || *p > threshold)
        return std::nullopt;

    GWASAssociation association;
    association.rsID = qtext(snp);
    association.riskAllele = std::uint8_t(base);
    association.pValue = *p;
    const std::string_view frequency = trimmed(cells[std::size_t(columns.frequency)]);
    association.riskAlleleFrequency = frequency == "NR" ? QString() : qtext(frequency);
    association.trait = qtext(trimmed(cells[std::size_t(columns.trait)]));
    association.genes =
        qtext(trimmed(cells[std::size_t(columns.genes)])).replace(QStringLiteral(" - "), QStringLiteral("\u2013"));
    association.pValueText = qtext(trimmed(cells[std::size_t(columns.pText)]));
    association.effect = qtext(trimmed(cells[std::size_t(columns.effect)]));
    association.effectCI = qtext(trimmed(cells[std::size_t(columns.ci)]));
    association.pubMedID = qtext(trimmed(cells[std::size_t(columns.pubmed)]));
    association.author = qtext(trimmed(cells[std::size_t(columns.author)]));
    association.date = qtext(trimmed(cells[std::size_t(columns.date)])).left(4);
    return association;
}

std::string GWASAssociation::tsv() const
{
    std::string line;
    const auto field = [&line](const QString& text) {
        line += text.toStdString();
        line += '\t';
    };
    field(rsID);
    line += char(riskAllele);
    line += '\t';
    field(trait);
    field(genes);
    line += pValue.text();
    line += '\t';
    field(pValueText);
    field(effect);
    field(effectCI);
    field(riskAlleleFrequency);
    field(pubMedID);
    field(author);
    line += date.toStdString();
    return line;
}

std::optional<GWASAssociation> GWASAssociation::fromTsv(std::string_view line)
{
    std::array<std::string_view, fieldCount> fields;
    std::size_t start = 0;
    for (int i = 0; i < fieldCount; ++i) {
        if (start > line.size())
            return std::nullopt;
        const std::size_t tab = line.find('\t', start);
        const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
        fields[std::size_t(i)] = line.substr(start, end - start);
        start = end + 1;
    }
    if (fields[1].empty())
        return std::nullopt;
    const std::optional<PValue> p = PValue::parse(fields[4]);
    if (!p)
        return std::nullopt;
    GWASAssociation association;
    association.rsID = qtext(fields[0]);
    association.riskAllele = std::uint8_t(fields[1].front());
    association.trait = qtext(fields[2]);
    association.genes = qtext(fields[3]);
    association.pValue = *p;
    association.pValueText = qtext(fields[5]);
    association.effect = qtext(fields[6]);
    association.effectCI = qtext(fields[7]);
    association.riskAlleleFrequency = qtext(fields[8]);
    association.pubMedID = qtext(fields[9]);
    association.author = qtext(fields[10]);
    association.date = qtext(fields[11]);
    return association;
}

QString GWASAssociation::effectLabel() const
{
    if (effect.isEmpty())
        return QStringLiteral("\u2014");
    const QString interval = effectCI.toLower();
    const auto has = [&interval](const char* word) { return interval.contains(QLatin1String(word)); };
    if (!has("increase") && !has("decrease") && !has("unit") && !has("cm") && !has("kg"))
        return QStringLiteral("OR ") + decimalText(effect);
    QString label = QStringLiteral("\u03b2 ") + decimalText(effect);
    if (has("decrease"))
        label += QStringLiteral(" \u2193");
    else if (has("increase"))
        label += QStringLiteral(" \u2191");
    return label;
}

QUrl GWASAssociation::pubMedURL() const
{
    if (pubMedID.isEmpty())
        return {};
    // The page's address ends in "/".
    return linkUrl(ReferenceHost::pubmed, {pubMedID, QString()});
}

QUrl GWASAssociation::catalogURL() const
{
    return linkUrl(ReferenceHost::gwasCatalogLinks, {QStringLiteral("gwas"), QStringLiteral("variants"), rsID});
}

} // namespace sorvid
