#pragma once
// Small tables in the layout of the GWAS Catalog's full associations file, with invented rows.

#include <QByteArray>
#include <QString>

#include <string>

namespace sorvid::test {

/// The header of the full associations table; "OR or BETA" is written in mixed case, as the catalogue does.
inline const std::string gwasHeader =
    "DATE ADDED TO CATALOG\tPUBMEDID\tFIRST AUTHOR\tDATE\tJOURNAL\tLINK\tSTUDY\tDISEASE/TRAIT\t"
    "INITIAL SAMPLE SIZE\tREPLICATION SAMPLE SIZE\tREGION\tCHR_ID\tCHR_POS\tREPORTED GENE(S)\tMAPPED_GENE\t"
    "UPSTREAM_MAPPED_GENE_ID\tDOWNSTREAM_MAPPED_GENE_ID\tSNP_GENE_IDS\tUPSTREAM_GENE_DISTANCE\t"
    "DOWNSTREAM_GENE_DISTANCE\tSTRONGEST SNP-RISK ALLELE\tSNPS\tMERGED\tSNP_ID_CURRENT\tCONTEXT\tINTERGENIC\t"
    "RISK ALLELE FREQUENCY\tP-VALUE\tPVALUE_MLOG\tP-VALUE (TEXT)\tOR or BETA\t95% CI (TEXT)\t"
    "PLATFORM [SNPS PASSING QC]\tCNV\tMAPPED_TRAIT\tMAPPED_TRAIT_URI\tSTUDY ACCESSION\tGENOTYPING TECHNOLOGY";

struct GWASRow {
    std::string snps = "rs7412";
    std::string risk = "rs7412-T";
    std::string trait = "LDL cholesterol levels";
    std::string genes = "APOE";
    std::string p = "3E-9";
    std::string frequency = "0.08";
    std::string pText = "";
    std::string effect = "0.25";
    std::string ci = "[0.2-0.3] unit decrease";
    std::string pubmed = "24097068";
    std::string author = "Willer CJ";
    std::string date = "2013-10-06";
};

/// One data row of the header above.
inline std::string gwasLine(const GWASRow& row)
{
    return "2013-11-01\t" + row.pubmed + '\t' + row.author + '\t' + row.date + "\tNat Genet\twww.ncbi.nlm.nih.gov\t"
         + "A study\t" + row.trait + "\t188,577 European ancestry individuals\tNA\t19q13.32\t19\t44908822\tAPOE\t"
         + row.genes + "\t\t\t348\t\t\t" + row.risk + '\t' + row.snps + "\t0\t7412\tmissense_variant\t0\t"
         + row.frequency + '\t' + row.p + "\t8.5\t" + row.pText + '\t' + row.effect + '\t' + row.ci
         + "\tIllumina [2044165] (imputed)\tN\tLDL cholesterol measurement\thttp://www.ebi.ac.uk/efo/EFO_0004611\t"
         + "GCST002222\tGenome-wide genotyping array";
}

/// A table of count usable rows rs1..rsN (risk allele alternating A, C, G, T) after an optional preamble.
inline QByteArray gwasTable(int count, const std::string& preamble = {}, const std::string& traitPrefix = "Trait ")
{
    std::string text = preamble + gwasHeader + '\n';
    const char bases[] = "ACGT";
    for (int i = 1; i <= count; ++i) {
        GWASRow row;
        row.snps = "rs" + std::to_string(i);
        row.risk = row.snps + '-' + bases[i % 4];
        row.trait = traitPrefix + std::to_string(i % 7);
        row.p = std::to_string(1 + i % 9) + "E-" + std::to_string(9 + i % 50);
        text += gwasLine(row) + '\n';
    }
    return QByteArray::fromStdString(text);
}

} // namespace sorvid::test
