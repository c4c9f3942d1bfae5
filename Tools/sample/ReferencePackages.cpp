#include "ReferencePackages.h"

#include "Random.h"
#include "TextSink.h"
#include "ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace sorvid::sample {

namespace {

namespace fs = std::filesystem;

/// The shortest text that reads back as value; to_chars, not printf, which may write a decimal comma.
std::string number(double value)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string chromosomeName(int chromosome)
{
    return std::to_string(chromosome);
}

std::string jsonText(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

} // namespace

// ---- Allele frequencies --------------------------------------------------------------------------------

std::string sitesHeader()
{
    return "##fileformat=VCFv4.1\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n";
}

std::string siteLine(std::string_view chromosome, std::int64_t position, char ref, char alt, const SixFrequencies& f)
{
    const std::string info = "AC=3;AF=" + number(f[0]) + ";AN=5008;NS=2504;DP=18000;EAS_AF=" + number(f[3])
                           + ";AMR_AF=" + number(f[2]) + ";AFR_AF=" + number(f[1]) + ";EUR_AF=" + number(f[4])
                           + ";SAS_AF=" + number(f[5]) + ";AA=.|||;VT=SNP";
    return std::string(chromosome) + '\t' + std::to_string(position) + "\trs" + std::to_string(position) + '\t' + ref
         + '\t' + alt + "\t100\tPASS\t" + info;
}

std::vector<PanelSite> panelSites(int count, std::uint64_t seed)
{
    Random random(seed, Stream::reference, 1);
    // How far each population's frequency may stray from the ancestral one: Africa most, the admixed
    // Americas least.
    const double spread[5] = {0.30, 0.15, 0.28, 0.25, 0.22};
    const char pairs[4][2] = {{'A', 'G'}, {'C', 'T'}, {'A', 'C'}, {'G', 'T'}};
    std::vector<PanelSite> sites;
    sites.reserve(std::size_t(count));
    // Chromosome by chromosome, so that the sites come out in key order.
    for (int chromosome = 1; chromosome <= 22; ++chromosome) {
        const int onThis = count / 22 + (chromosome <= count % 22 ? 1 : 0);
        std::int64_t position = 10'000;
        for (int i = 0; i < onThis; ++i) {
            position += 500 + std::int64_t(random.below(2'000));
            PanelSite site;
            site.chromosome = chromosome;
            site.position = position;
            const char* pair = pairs[random.below(4)];
            site.ref = pair[0];
            site.alt = pair[1];
            const double ancestral = 0.05 + 0.9 * random.uniform();
            for (std::size_t j = 0; j < 5; ++j)
                site.frequencies[j] = std::clamp(ancestral + spread[j] * (2 * random.uniform() - 1), 0.0, 1.0);
            sites.push_back(site);
        }
    }
    return sites;
}

std::string sitesVcf(const std::vector<PanelSite>& sites)
{
    std::string text = sitesHeader();
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const PanelSite& s = sites[i];
        const auto& f = s.frequencies;
        const SixFrequencies six = {(f[0] + f[1] + f[2] + f[3] + f[4]) / 5, f[0], f[1], f[2], f[3], f[4]};
        const std::string chromosome = chromosomeName(s.chromosome);
        text += siteLine(chromosome, s.position, s.ref, s.alt, six) + '\n';
        if (i % 1000 == 0) {
            text += chromosome + '\t' + std::to_string(s.position + 1) + "\t.\tAC\tA\t100\tPASS\tAF=0.5;VT=INDEL\n";
            text += siteLine("Y", s.position, 'A', 'G', {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}) + '\n';
            text += chromosome + '\t' + std::to_string(s.position + 2) + "\t.\tA\tG\t100\tPASS\tAF=0.5;VT=SNP\n";
        }
    }
    return text;
}

std::string admixedKit(const std::vector<PanelSite>& sites, const std::array<double, 5>& mixture, std::uint64_t seed)
{
    Random random(seed, Stream::reference, 2);
    double total = 0;
    for (const double share : mixture)
        total += share;
    std::string text =
        "# An invented genome for tests, on reference build 37\n# rsid\tchromosome\tposition\tgenotype\n";
    for (const PanelSite& s : sites) {
        char copies[2];
        for (char& copy : copies) {
            double pick = random.uniform() * total;
            std::size_t population = 0;
            while (population < 4 && pick >= mixture[population]) {
                pick -= mixture[population];
                ++population;
            }
            copy = random.uniform() < s.frequencies[population] ? s.alt : s.ref;
        }
        text += "rs" + std::to_string(s.position) + '\t' + chromosomeName(s.chromosome) + '\t'
              + std::to_string(s.position) + '\t' + copies[0] + copies[1] + '\n';
    }
    return text;
}

// ---- ClinVar -------------------------------------------------------------------------------------------

std::string clinVarHeader(std::string_view reference)
{
    return "##fileformat=VCFv4.1\n##fileDate=2024-01-01\n##source=ClinVar\n##reference=" + std::string(reference)
         + "\n##ID=<Description=\"ClinVar Variation ID\">\n"
           "##INFO=<ID=CLNSIG,Number=.,Type=String,Description=\"Aggregate germline classification\">\n"
           "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n";
}

std::string clinVarLine(const ClinVarRecord& r)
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
    return r.chromosome + "\t" + std::to_string(r.position) + "\t" + std::to_string(r.variation) + "\t" + r.ref + "\t"
         + r.alt + "\t.\t.\t" + info + "\n";
}

std::vector<ClinVarRecord> clinVarRecords(int mainCount, int otherCount, std::int64_t offset)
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
        r.position = 10000 + offset + std::int64_t(i) * 37;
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

std::string clinVarVcf(const std::vector<ClinVarRecord>& records, std::string_view reference)
{
    std::string text = clinVarHeader(reference);
    for (const ClinVarRecord& r : records)
        text += clinVarLine(r);
    return text;
}

// ---- GWAS Catalog --------------------------------------------------------------------------------------

const std::string gwasHeader =
    "DATE ADDED TO CATALOG\tPUBMEDID\tFIRST AUTHOR\tDATE\tJOURNAL\tLINK\tSTUDY\tDISEASE/TRAIT\t"
    "INITIAL SAMPLE SIZE\tREPLICATION SAMPLE SIZE\tREGION\tCHR_ID\tCHR_POS\tREPORTED GENE(S)\tMAPPED_GENE\t"
    "UPSTREAM_MAPPED_GENE_ID\tDOWNSTREAM_MAPPED_GENE_ID\tSNP_GENE_IDS\tUPSTREAM_GENE_DISTANCE\t"
    "DOWNSTREAM_GENE_DISTANCE\tSTRONGEST SNP-RISK ALLELE\tSNPS\tMERGED\tSNP_ID_CURRENT\tCONTEXT\tINTERGENIC\t"
    "RISK ALLELE FREQUENCY\tP-VALUE\tPVALUE_MLOG\tP-VALUE (TEXT)\tOR or BETA\t95% CI (TEXT)\t"
    "PLATFORM [SNPS PASSING QC]\tCNV\tMAPPED_TRAIT\tMAPPED_TRAIT_URI\tSTUDY ACCESSION\tGENOTYPING TECHNOLOGY";

std::string gwasLine(const GWASRow& row)
{
    return "2013-11-01\t" + row.pubmed + '\t' + row.author + '\t' + row.date + "\tNat Genet\twww.ncbi.nlm.nih.gov\t"
         + "A study\t" + row.trait + "\t188,577 European ancestry individuals\tNA\t19q13.32\t19\t44908822\tAPOE\t"
         + row.genes + "\t\t\t348\t\t\t" + row.risk + '\t' + row.snps + "\t0\t7412\tmissense_variant\t0\t"
         + row.frequency + '\t' + row.p + "\t8.5\t" + row.pText + '\t' + row.effect + '\t' + row.ci
         + "\tIllumina [2044165] (imputed)\tN\tLDL cholesterol measurement\thttp://www.ebi.ac.uk/efo/EFO_0004611\t"
         + "GCST002222\tGenome-wide genotyping array";
}

std::string gwasTable(int count, const std::string& preamble, const std::string& traitPrefix)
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
    return text;
}

// ---- Files ---------------------------------------------------------------------------------------------

std::string gzip(std::string_view data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start gzip");
    std::string out(deflateBound(&stream, uLong(data.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("gzip failed");
    return out;
}

ReferencePackageFiles writeReferencePackages(const fs::path& folder, std::uint64_t seed)
{
    const ReferencePackageFiles files;
    fs::create_directories(folder);

    const std::vector<PanelSite> sites = panelSites(referenceSites, seed);
    writeWholeFile(folder / files.frequencies, gzip(sitesVcf(sites)));
    const std::array<double, 5> mixture = {0.3, 0, 0, 0.7, 0};
    writeWholeFile(folder / files.admixedKit, admixedKit(sites, mixture, seed));

    const auto records37 = clinVarRecords(referenceClinVarMain, referenceClinVarOther);
    const auto records38 = clinVarRecords(referenceClinVarMain, referenceClinVarOther, referenceBuildOffset);
    writeWholeFile(folder / files.clinVar37, gzip(clinVarVcf(records37, "GRCh37")));
    writeWholeFile(folder / files.clinVar38, gzip(clinVarVcf(records38, "GRCh38")));

    const std::string table = gwasTable(referenceGWASRows, "A preamble line before the header\n");
    writeWholeFile(folder / files.gwasTable, table);
    writeZip(folder / files.gwasZip, files.gwasTable, table);

    auto count = [](const std::vector<ClinVarRecord>& records, bool main) {
        return std::count_if(records.begin(), records.end(), [main](const ClinVarRecord& r) {
            return main ? r.main : !r.main && r.significance != "not_provided";
        });
    };
    std::string json = "{\n  \"generator\": \"sorvid-sample --reference\",\n  \"seed\": "
                     + jsonText(std::to_string(seed)) + ",\n  \"packages\": {\n";
    json += "    \"alleleFrequencies\": {\"file\": " + jsonText(files.frequencies)
          + ", \"build\": \"GRCh37\", \"sites\": " + std::to_string(sites.size()) + "},\n";
    json += "    \"clinVar37\": {\"file\": " + jsonText(files.clinVar37) + ", \"build\": \"GRCh37\", \"main\": "
          + std::to_string(count(records37, true)) + ", \"other\": " + std::to_string(count(records37, false)) + "},\n";
    json += "    \"clinVar38\": {\"file\": " + jsonText(files.clinVar38) + ", \"build\": \"GRCh38\", \"main\": "
          + std::to_string(count(records38, true)) + ", \"other\": " + std::to_string(count(records38, false))
          + ", \"positionOffset\": " + std::to_string(referenceBuildOffset) + "},\n";
    json += "    \"gwasCatalog\": {\"zip\": " + jsonText(files.gwasZip) + ", \"table\": " + jsonText(files.gwasTable)
          + ", \"associations\": " + std::to_string(referenceGWASRows) + "}\n  },\n";
    json += "  \"admixedKit\": {\"file\": " + jsonText(files.admixedKit)
          + ", \"build\": \"GRCh37\", \"mixture\": {\"afr\": 0.3, \"amr\": 0, \"eas\": 0, \"eur\": 0.7, \"sas\": "
            "0}}\n}\n";
    writeWholeFile(folder / files.truth, json);
    return files;
}

} // namespace sorvid::sample
