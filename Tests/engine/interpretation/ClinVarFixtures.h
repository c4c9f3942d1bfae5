#pragma once
// Small invented ClinVar VCFs in the published layout: a header with its ##reference line, then one
// single-nucleotide record a line, sorted by chromosome (1 to 22, X, MT) and position. Every record is
// known to the test as a value, so that what the store gives back can be held against what was written.

#include "support/TestDeflate.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvid::test {

struct ClinVarRecord {
    std::string chromosome; // as written in the VCF: "1" to "22", "X", "MT"
    std::int64_t position = 0;
    char ref = 'A';
    char alt = 'G';
    std::uint32_t variation = 0;
    std::string rs; // without "rs"; empty: no RS key
    std::string significance; // CLNSIG as ClinVar writes it
    std::string review = "criteria_provided,_single_submitter";
    std::string geneinfo = "GENE1:1";
    std::string clndn = "Some_disease";
    /// Whether the record belongs to the main table (pathogenic, risk factor, drug response, protective,
    /// conflicting), as the generator chose it.
    bool main = false;
};

inline QByteArray clinVarHeader(const char* reference = "GRCh37")
{
    return QByteArray("##fileformat=VCFv4.1\n##fileDate=2024-01-01\n##source=ClinVar\n##reference=") + reference
         + "\n##ID=<Description=\"ClinVar Variation ID\">\n"
           "##INFO=<ID=CLNSIG,Number=.,Type=String,Description=\"Aggregate germline classification\">\n"
           "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n";
}

inline QByteArray clinVarLine(const ClinVarRecord& r)
{
    std::string info = "ALLELEID=" + std::to_string(r.variation + 7) + ";CLNDISDB=MedGen:C0000001";
    if (!r.clndn.empty())
        info += ";CLNDN=" + r.clndn;
    info += ";CLNHGVS=NC_000001.10:g." + std::to_string(r.position) + r.ref + ">" + r.alt;
    if (!r.review.empty())
        info += ";CLNREVSTAT=" + r.review;
    if (!r.significance.empty())
        info += ";CLNSIG=" + r.significance;
    info += ";CLNVC=single_nucleotide_variant";
    if (!r.geneinfo.empty())
        info += ";GENEINFO=" + r.geneinfo;
    info += ";ORIGIN=1";
    if (!r.rs.empty())
        info += ";RS=" + r.rs;
    const std::string line = r.chromosome + "\t" + std::to_string(r.position) + "\t" + std::to_string(r.variation)
                           + "\t" + r.ref + "\t" + r.alt + "\t.\t.\t" + info + "\n";
    return QByteArray::fromStdString(line);
}

/// mainCount records of the main table and otherCount uncertain or benign ones, mixed along the genome,
/// with a record of significance not_provided (kept by neither table) after every tenth.
inline std::vector<ClinVarRecord> clinVarRecords(int mainCount, int otherCount)
{
    static const char* const mainSignificances[] = {"Pathogenic",
                                                    "Likely_pathogenic",
                                                    "Pathogenic/Likely_pathogenic",
                                                    "risk_factor",
                                                    "drug_response",
                                                    "protective",
                                                    "Conflicting_classifications_of_pathogenicity"};
    static const char* const otherSignificances[] = {"Uncertain_significance", "Benign", "Likely_benign",
                                                     "Benign/Likely_benign"};
    static const char* const chromosomes[] = {"1", "2", "7", "13", "17", "22", "X", "MT"};
    static const char bases[] = "ACGT";
    std::vector<ClinVarRecord> records;
    const int total = mainCount + otherCount;
    int mains = 0;
    for (int i = 0; i < total; ++i) {
        ClinVarRecord r;
        r.chromosome = chromosomes[std::size_t(i) * 8 / std::size_t(total)];
        r.position = 10000 + std::int64_t(i) * 37;
        r.ref = bases[i % 4];
        r.alt = bases[(i % 4 + 1 + (i / 4) % 3) % 4]; // never the ref
        r.variation = std::uint32_t(100000 + i);
        r.rs = i % 5 == 0 ? std::string() : std::to_string(900000 + i);
        r.geneinfo = "GENE" + std::to_string(i / 50) + ":" + std::to_string(i / 50 + 1);
        // Evenly spread main records among the others.
        r.main = std::int64_t(mains) * total < std::int64_t(i + 1) * mainCount && mains < mainCount;
        if (r.main) {
            r.significance = mainSignificances[mains % 7];
            ++mains;
        } else {
            r.significance = otherSignificances[i % 4];
        }
        records.push_back(r);
        if (i % 10 == 9) {
            ClinVarRecord dropped = r;
            dropped.position += 1;
            dropped.variation += 500000;
            dropped.significance = "not_provided";
            dropped.main = false;
            records.push_back(dropped);
        }
    }
    return records;
}

inline QByteArray clinVarVcf(const std::vector<ClinVarRecord>& records, const char* reference = "GRCh37")
{
    QByteArray text = clinVarHeader(reference);
    for (const ClinVarRecord& r : records)
        text += clinVarLine(r);
    return text;
}

inline QByteArray gzipBytes(const QByteArray& data)
{
    return deflateBytes(data, 31, Z_DEFAULT_COMPRESSION);
}

} // namespace sorvid::test
