#pragma once
// Small invented reference packages in the real file formats the importers read: a sites VCF of allele
// frequencies in the 1000 Genomes layout, ClinVar VCFs for GRCh37 and GRCh38, and the GWAS Catalog's full
// associations table, plain and as its ZIP. Every row is invented; the writers are shared by
// sorvid-sample --reference, the tests and the gallery, so that each format is written in one place.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid::sample {

// ---- Allele frequencies --------------------------------------------------------------------------------

/// AF, AFR, AMR, EAS, EUR, SAS.
using SixFrequencies = std::array<double, 6>;

/// The two header lines of a sites VCF.
std::string sitesHeader();
/// One sites-VCF line with the six frequency entries among other INFO entries, as the project writes them.
std::string siteLine(std::string_view chromosome, std::int64_t position, char ref, char alt, const SixFrequencies& f);

/// One site of an invented panel: its five population frequencies in the order AFR, AMR, EAS, EUR, SAS.
struct PanelSite {
    int chromosome = 1; // 1 to 22
    std::int64_t position = 0;
    char ref = 'A';
    char alt = 'G';
    std::array<double, 5> frequencies{};
};

/// count sites spread over the autosomes in key order; each population's frequency departs from a shared
/// ancestral one, so that a genome tells the populations apart. No site is palindromic (A/T or C/G).
std::vector<PanelSite> panelSites(int count, std::uint64_t seed);
/// The panel as a sites VCF with its header; every thousandth site is followed by lines the importer drops
/// (an indel, a Y site, a site without population frequencies).
std::string sitesVcf(const std::vector<PanelSite>& sites);
/// A chip kit in the common tab layout (GRCh37 named in its header) whose every allele copy comes from
/// population j with probability mixture[j] (AFR, AMR, EAS, EUR, SAS); rs numbers are "rs" + position.
std::string admixedKit(const std::vector<PanelSite>& sites, const std::array<double, 5>& mixture, std::uint64_t seed);

// ---- ClinVar -------------------------------------------------------------------------------------------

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

/// The header of a ClinVar VCF, with its ##reference line naming reference.
std::string clinVarHeader(std::string_view reference = "GRCh37");
std::string clinVarLine(const ClinVarRecord& record);
/// mainCount records of the main table and otherCount uncertain or benign ones, mixed along the genome in
/// VCF order (1 to 22, X, MT), with a record of significance not_provided (kept by neither table) after
/// every tenth. offset moves every position, so that two builds' files hold different coordinates.
std::vector<ClinVarRecord> clinVarRecords(int mainCount, int otherCount, std::int64_t offset = 0);
std::string clinVarVcf(const std::vector<ClinVarRecord>& records, std::string_view reference = "GRCh37");

// ---- GWAS Catalog --------------------------------------------------------------------------------------

/// The header of the full associations table; "OR or BETA" is written in mixed case, as the catalogue does.
extern const std::string gwasHeader;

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

/// One data row under gwasHeader.
std::string gwasLine(const GWASRow& row);
/// A table of count usable rows rs1..rsN (risk allele alternating A, C, G, T) after an optional preamble.
std::string gwasTable(int count, const std::string& preamble = {}, const std::string& traitPrefix = "Trait ");

// ---- Files ---------------------------------------------------------------------------------------------

/// data as one gzip member.
std::string gzip(std::string_view data);

/// What writeReferencePackages wrote, relative to its folder.
struct ReferencePackageFiles {
    std::string frequencies = "1000G-sites-GRCh37.vcf.gz";
    std::string clinVar37 = "clinvar-GRCh37.vcf.gz";
    std::string clinVar38 = "clinvar-GRCh38.vcf.gz";
    std::string gwasZip = "gwas-catalog-associations-full.zip";
    std::string gwasTable = "gwas-catalog-associations-full.tsv";
    std::string admixedKit = "admixed-70EUR-30AFR.txt";
    std::string truth = "reference.json";
};

/// Sizes of the invented packages: each just above what its importer requires of a real package.
inline constexpr int referenceSites = 120'000;
inline constexpr int referenceClinVarMain = 1'500;
inline constexpr int referenceClinVarOther = 3'000;
/// GRCh38 positions lie this far from the GRCh37 ones, so that a file of one build read as the other shows.
inline constexpr std::int64_t referenceBuildOffset = 1'000'000;
inline constexpr int referenceGWASRows = 1'500;

/// Writes the packages into folder (created when missing), with reference.json beside them describing
/// what each holds. The same seed gives the same bytes. Throws std::runtime_error on failure.
ReferencePackageFiles writeReferencePackages(const std::filesystem::path& folder, std::uint64_t seed);

} // namespace sorvid::sample
