#pragma once
// What the two findings tables of the medical window show, as plain values and functions that a test
// calls without a window: the ClinVar list filtered by category, review stars and a search text, and the
// GWAS list filtered by a search text and a two-copies switch and sorted by the clicked columns.
//
// Searches are case-insensitive substring tests of the text as typed (not trimmed). Each list folds its
// searchable texts once, so that filtering on every keystroke only compares, even for 100,000 findings.
// Results are row numbers into the list's findings. Main thread or any one thread at a time.

#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/interpretation/MedicalReport.h"

#include <QString>

#include <set>
#include <vector>

namespace sorvid {

using ClinVarCategory = ClinVarEntry::Category;

/// The filters of the ClinVar table; their values when the table is first shown.
struct ClinVarFilter {
    int minStars = 1;
    std::set<ClinVarCategory> categories{ClinVarCategory::pathogenic, ClinVarCategory::riskFactor,
                                         ClinVarCategory::drugResponse, ClinVarCategory::protective};
    QString search;
};

class ClinVarFindingList {
public:
    explicit ClinVarFindingList(std::vector<MedicalFinding> findings = {});

    const std::vector<MedicalFinding>& findings() const { return m_findings; }
    /// Rows that pass all three filters, in the report's order. A finding passes the search when its
    /// gene, its condition or "rs" followed by its rs number holds the text.
    std::vector<int> shown(const ClinVarFilter& filter) const;
    /// Findings of a category among all of them.
    int count(ClinVarCategory category) const;

private:
    std::vector<MedicalFinding> m_findings;
    struct Folded {
        QString gene, condition, rs;
    };
    std::vector<Folded> m_folded;
};

/// The categories that have a check box, from pathogenic to benign: every one but other.
std::vector<ClinVarCategory> filterableCategories();
/// "med.cat." + "pathogenic", "risk", "drug", "protective", "conflicting", "uncertain", "benign", "other".
std::string categoryKey(ClinVarCategory category);
/// n black stars and 4 - n white ones (n clamped to 0 to 4).
QString starText(int stars);
/// "17:41276045 · rs80357914"; the chromosome 26 is "MT", 23 "X"; no rs part without an rs number.
QString positionText(const ClinVarEntry& entry);
/// "med.mtDNA" on the mitochondrion, else "med.homozygous" for two copies and "med.heterozygous".
std::string zygosityKey(const MedicalFinding& finding);

/// A column the GWAS table sorts by, and its direction.
struct GWASSortColumn {
    enum class Key { trait, rsID, pValue };
    Key key = Key::trait;
    bool ascending = true;
    bool operator==(const GWASSortColumn&) const = default;
};

class GWASFindingList {
public:
    explicit GWASFindingList(std::vector<GWASFinding> findings = {});

    const std::vector<GWASFinding>& findings() const { return m_findings; }
    /// The order rows are listed in: the first column decides, the next breaks its ties, and rows equal
    /// in all keep the order of the findings. Texts compare as people sort them (case-insensitive, digit
    /// runs by value: rs9 before rs10); p-values by value, 1E-400 included. Initially by trait, then p.
    void setSortOrder(std::vector<GWASSortColumn> order);
    const std::vector<GWASSortColumn>& sortOrder() const { return m_order; }
    /// Rows in sort order that pass the switch (exactly two copies) and the search (trait, genes or rs
    /// number holds the text).
    std::vector<int> shown(const QString& search, bool twoCopiesOnly) const;

    static std::vector<GWASSortColumn> defaultSortOrder();

private:
    void sort();

    std::vector<GWASFinding> m_findings;
    struct Folded {
        QString trait, genes, rs;
    };
    std::vector<Folded> m_folded;
    std::vector<GWASSortColumn> m_order;
    std::vector<int> m_sorted;
};

/// The genotype cell: "A/G · G×1" for genotype A/G, risk allele G, one copy.
QString gwasGenotypeText(const GWASFinding& finding);
/// The risk-allele frequency, or an em dash when the catalogue gives none.
QString gwasFrequencyText(const GWASAssociation& association);

} // namespace sorvid
