#include "state/interpretation/FindingLists.h"

#include "platform/text/Format.h"
#include "platform/text/TextUtil.h"

#include <QStringMatcher>

#include <algorithm>
#include <numeric>

namespace sorvid {

namespace {

QString folded(const QString& text)
{
    return text.toCaseFolded();
}

QString folded(const std::string& text)
{
    return QString::fromStdString(text).toCaseFolded();
}

/// Whether any of the texts holds the folded search. One matcher for the whole list: contains() would
/// prepare its search anew for every cell, which costs more than the search itself on a long list.
template <typename... Texts>
bool holds(const QStringMatcher& search, const Texts&... texts)
{
    return ((search.indexIn(texts) >= 0) || ...);
}

} // namespace

ClinVarFindingList::ClinVarFindingList(std::vector<MedicalFinding> findings)
    : m_findings(std::move(findings))
{
    m_folded.reserve(m_findings.size());
    for (const MedicalFinding& f : m_findings)
        m_folded.push_back({folded(f.entry.gene), folded(f.entry.condition), folded("rs" + f.entry.rsID)});
}

std::vector<int> ClinVarFindingList::shown(const ClinVarFilter& filter) const
{
    const QString search = folded(filter.search);
    const QStringMatcher matcher(search);
    std::vector<int> rows;
    for (std::size_t i = 0; i < m_findings.size(); ++i) {
        const ClinVarEntry& entry = m_findings[i].entry;
        if (!filter.categories.contains(entry.category()))
            continue;
        if (ClinVarEntry::stars(entry.reviewStatus) < filter.minStars)
            continue;
        const Folded& f = m_folded[i];
        if (!search.isEmpty() && !holds(matcher, f.gene, f.condition, f.rs))
            continue;
        rows.push_back(int(i));
    }
    return rows;
}

int ClinVarFindingList::count(ClinVarCategory category) const
{
    return int(std::count_if(m_findings.begin(), m_findings.end(),
                             [category](const MedicalFinding& f) { return f.entry.category() == category; }));
}

std::vector<ClinVarCategory> filterableCategories()
{
    std::vector<ClinVarCategory> categories;
    for (const ClinVarCategory category : ClinVarCategories::all)
        if (category != ClinVarCategory::other)
            categories.push_back(category);
    return categories;
}

std::string categoryKey(ClinVarCategory category)
{
    switch (category) {
    case ClinVarCategory::pathogenic: return "med.cat.pathogenic";
    case ClinVarCategory::riskFactor: return "med.cat.risk";
    case ClinVarCategory::drugResponse: return "med.cat.drug";
    case ClinVarCategory::protective: return "med.cat.protective";
    case ClinVarCategory::conflicting: return "med.cat.conflicting";
    case ClinVarCategory::uncertain: return "med.cat.uncertain";
    case ClinVarCategory::benign: return "med.cat.benign";
    case ClinVarCategory::other: return "med.cat.other";
    }
    return "med.cat.other";
}

QString starText(int stars)
{
    const int n = std::clamp(stars, 0, 4);
    return QString(n, QChar(0x2605)) + QString(4 - n, QChar(0x2606));
}

QString positionText(const ClinVarEntry& entry)
{
    QString chromosome;
    if (entry.chromosome == clinVarMitochondrion)
        chromosome = QStringLiteral("MT");
    else if (entry.chromosome == 23)
        chromosome = QStringLiteral("X");
    else
        chromosome = QString::number(entry.chromosome);
    QString text = chromosome + QLatin1Char(':') + QString::number(entry.position);
    if (!entry.rsID.empty())
        text += QStringLiteral(" \u00b7 rs") + QString::fromStdString(entry.rsID);
    return text;
}

std::string zygosityKey(const MedicalFinding& finding)
{
    if (finding.entry.chromosome == clinVarMitochondrion)
        return "med.mtDNA";
    return finding.copies == 2 ? "med.homozygous" : "med.heterozygous";
}

GWASFindingList::GWASFindingList(std::vector<GWASFinding> findings)
    : m_findings(std::move(findings))
    , m_order(defaultSortOrder())
{
    m_folded.reserve(m_findings.size());
    for (const GWASFinding& f : m_findings) {
        m_folded.push_back({folded(f.trait()), folded(f.association.genes), folded(f.rsID())});
    }
    sort();
}

std::vector<GWASSortColumn> GWASFindingList::defaultSortOrder()
{
    return {{GWASSortColumn::Key::trait, true}, {GWASSortColumn::Key::pValue, true}};
}

void GWASFindingList::setSortOrder(std::vector<GWASSortColumn> order)
{
    m_order = std::move(order);
    sort();
}

void GWASFindingList::sort()
{
    m_sorted.resize(m_findings.size());
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [this](int x, int y) {
        for (const GWASSortColumn& column : m_order) {
            int c = 0;
            switch (column.key) {
            case GWASSortColumn::Key::trait:
                c = naturalCompare(m_findings[std::size_t(x)].trait(), m_findings[std::size_t(y)].trait());
                break;
            case GWASSortColumn::Key::rsID:
                c = naturalCompare(m_findings[std::size_t(x)].rsID(), m_findings[std::size_t(y)].rsID());
                break;
            case GWASSortColumn::Key::pValue: {
                const auto order = m_findings[std::size_t(x)].pValue() <=> m_findings[std::size_t(y)].pValue();
                c = order < 0 ? -1 : order > 0 ? 1 : 0;
                break;
            }
            }
            if (c != 0)
                return column.ascending ? c < 0 : c > 0;
        }
        return false;
    });
}

std::vector<int> GWASFindingList::shown(const QString& search, bool twoCopiesOnly) const
{
    const QString text = folded(search);
    const QStringMatcher matcher(text);
    std::vector<int> rows;
    rows.reserve(m_sorted.size());
    for (const int row : m_sorted) {
        if (twoCopiesOnly && m_findings[std::size_t(row)].copies != 2)
            continue;
        const Folded& f = m_folded[std::size_t(row)];
        if (!text.isEmpty() && !holds(matcher, f.trait, f.genes, f.rs))
            continue;
        rows.push_back(row);
    }
    return rows;
}

QString gwasGenotypeText(const GWASFinding& finding)
{
    return finding.genotype + QStringLiteral(" \u00b7 ") + QChar(char16_t(finding.association.riskAllele))
         + QChar(0x00d7) + QString::number(finding.copies);
}

QString gwasFrequencyText(const GWASAssociation& association)
{
    return association.riskAlleleFrequency.isEmpty() ? QStringLiteral("\u2014")
                                                     : decimalText(association.riskAlleleFrequency);
}

} // namespace sorvid
