#pragma once
// GWASAssociation is one genome-wide-significant association of the GWAS Catalog between a single SNP
// (an rs number) and a trait, reduced to what the application shows. It is read from a row of the
// catalogue's full associations table (found through its header, Columns) and kept as one line of the
// extract "gwas-catalog.tsv": the twelve fields in declaration order, joined by TABs, no quoting. No
// field holds a TAB or a line feed, so every line reads back field for field.

#include "engine/interpretation/PValue.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

struct GWASAssociation {
    /// Associations weaker than this (p above it) are not genome-wide significant and are left out.
    static constexpr double significanceThreshold = 5e-8;

    /// Column indexes of the twelve fields in a table, by their header names.
    struct Columns {
        int pubmed = -1;
        int author = -1;
        int date = -1;
        int trait = -1;
        int genes = -1;
        int riskAllele = -1;
        int snps = -1;
        int frequency = -1;
        int pValue = -1;
        int pText = -1;
        int effect = -1;
        int ci = -1;

        /// Each field is the first cell whose upper-cased text equals its name exactly ("PUBMEDID",
        /// "FIRST AUTHOR", "DATE", "DISEASE/TRAIT", "MAPPED_GENE", "STRONGEST SNP-RISK ALLELE", "SNPS",
        /// "RISK ALLELE FREQUENCY", "P-VALUE", "P-VALUE (TEXT)", "OR OR BETA", "95% CI (TEXT)"); cells are
        /// not trimmed. nullopt unless all twelve are there.
        static std::optional<Columns> fromHeader(const std::vector<std::string_view>& cells);
        bool operator==(const Columns&) const = default;
    };

    /// "rs" and digits.
    QString rsID;
    /// 'A', 'C', 'G' or 'T': the allele that goes with the trait, on the strand the catalogue reports.
    std::uint8_t riskAllele = 0;
    QString trait;
    /// Mapped genes; the catalogue's " - " between neighbouring genes is written "–".
    QString genes;
    /// At most significanceThreshold.
    PValue pValue;
    /// The catalogue's free-text note on the p-value ("(males)"), often empty.
    QString pValueText;
    /// Odds ratio or beta as printed.
    QString effect;
    /// The 95 % interval text; for a beta it also holds the unit and direction.
    QString effectCI;
    /// As printed; empty where the catalogue says "NR".
    QString riskAlleleFrequency;
    QString pubMedID;
    QString author;
    /// The year, four characters.
    QString date;

    bool operator==(const GWASAssociation&) const = default;

    /// The association of a data row, or nullopt when the row is not a single-SNP association with one
    /// base as risk allele and a p-value of at most significanceThreshold.
    static std::optional<GWASAssociation> parse(const std::vector<std::string_view>& cells, const Columns& columns);

    /// One line of the extract (no line end), and back. fromTsv takes the first twelve TAB-separated
    /// fields and needs a risk allele and a readable p-value; nullopt otherwise.
    std::string tsv() const;
    static std::optional<GWASAssociation> fromTsv(std::string_view line);

    /// "OR 1.25" for an odds ratio; "β 0.05 ↑" or "β 0.1 ↓" for a beta (told apart by a unit or a
    /// direction in the interval text); "—" without an effect.
    QString effectLabel() const;

    /// The study's PubMed page, the identifier percent-encoded; empty without an identifier.
    QUrl pubMedURL() const;
    /// The GWAS Catalog's page of the variant, the rs number percent-encoded.
    QUrl catalogURL() const;
};

} // namespace sorvid
