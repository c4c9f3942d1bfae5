#pragma once
// Inputs for the population tests: lines of a 1000 Genomes sites VCF, tables built from them, and
// genomes drawn from population allele frequencies.

#include "engine/population/AlleleFrequencyTable.h"

#include <QByteArray>

#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace sorvid::test {

/// AF, AFR, AMR, EAS, EUR, SAS.
using SixFrequencies = std::array<double, 6>;

/// One sites-VCF line with the six frequency entries among other INFO entries, as the project writes them.
inline std::string siteLine(const std::string& chromosome, std::int64_t position, char ref, char alt,
                            const SixFrequencies& f)
{
    // to_chars, not printf: the C locale may write a decimal comma.
    auto text = [](double value) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        return std::string(buffer, end);
    };
    const std::string info = "AC=3;AF=" + text(f[0]) + ";AN=5008;NS=2504;DP=18000;EAS_AF=" + text(f[3])
                           + ";AMR_AF=" + text(f[2]) + ";AFR_AF=" + text(f[1]) + ";EUR_AF=" + text(f[4])
                           + ";SAS_AF=" + text(f[5]) + ";AA=.|||;VT=SNP";
    return chromosome + '\t' + std::to_string(position) + "\trs" + std::to_string(position) + '\t' + ref + '\t' + alt
         + "\t100\tPASS\t" + info;
}

inline AlleleFrequencyTable tableOf(const std::vector<std::string>& lines)
{
    AlleleFrequencyTable::Builder builder;
    for (const std::string& line : lines)
        builder.add(line);
    return AlleleFrequencyTable(builder.encoded());
}

/// A sites VCF of count usable lines on chromosomes 1 to 22, with a header and some lines that are
/// dropped (an indel, a Y site, an uninformative site) between them.
inline QByteArray sitesVcf(int count)
{
    std::string text = "##fileformat=VCFv4.1\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n";
    const char bases[] = "ACGT";
    for (int i = 0; i < count; ++i) {
        const int chromosome = 1 + i % 22;
        const std::int64_t position = 1000 + std::int64_t(i / 22) * 37;
        const char ref = bases[i % 4];
        const char alt = bases[(i % 4 + 1 + (i / 4) % 3) % 4];
        const double f = 0.02 + (i % 97) / 100.0;
        text += siteLine(std::to_string(chromosome), position, ref, alt, {f, f, 1 - f, f / 2, 0.5, 0.3}) + '\n';
        if (i % 1000 == 0) {
            text += std::to_string(chromosome) + '\t' + std::to_string(position + 1) + "\t.\tAC\tA\t.\tPASS\tAF=0.5\n";
            text += siteLine("Y", position, 'A', 'G', {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}) + '\n';
            text +=
                siteLine(std::to_string(chromosome), position + 2, 'A', 'G', {0.5, 0.001, 0.995, 0, 1, 0.005}) + '\n';
        }
    }
    return QByteArray::fromStdString(text);
}

/// Sites with an independent ALT frequency in each population (between 0.05 and 0.95), and chip kits in
/// the 23andMe layout drawn from a mixture of them: enough markers for the estimate to tell the mixture
/// within a point. Every fourth site is palindromic (A/T or C/G) and must be skipped.
class MixturePanel {
public:
    explicit MixturePanel(int sites, std::uint64_t seed = 7)
        : m_random(seed)
    {
        const char pairs[4][2] = {{'A', 'G'}, {'C', 'T'}, {'G', 'T'}, {'A', 'T'}};
        std::uniform_real_distribution<double> frequency(0.05, 0.95);
        for (int i = 0; i < sites; ++i) {
            Site site;
            site.chromosome = 1 + i % 22;
            site.position = 50'000 + std::int64_t(i / 22) * 2'000;
            site.ref = pairs[i % 4][0];
            site.alt = pairs[i % 4][1];
            double all = 0;
            for (double& f : site.frequencies) {
                f = frequency(m_random);
                all += f / 5;
            }
            m_sites.push_back(site);
            const auto& f = site.frequencies;
            m_lines.push_back(siteLine(std::to_string(site.chromosome), site.position, site.ref, site.alt,
                                       {all, f[0], f[1], f[2], f[3], f[4]}));
        }
    }

    AlleleFrequencyTable table() const { return tableOf(m_lines); }
    QByteArray encodedTable() const
    {
        AlleleFrequencyTable::Builder builder;
        for (const std::string& line : m_lines)
            builder.add(line);
        return builder.encoded();
    }
    /// Sites whose alleles can be oriented.
    int orientableSites() const { return int(m_sites.size()) - int(m_sites.size()) / 4; }

    /// A chip kit whose every allele copy comes from population j with probability mixture[j] (AFR, AMR,
    /// EAS, EUR, SAS), followed by a no-call and an X call, which the estimate never uses.
    void writeKit(const std::filesystem::path& path, const std::array<double, 5>& mixture)
    {
        std::discrete_distribution<int> population(mixture.begin(), mixture.end());
        std::uniform_real_distribution<double> unit(0, 1);
        std::ofstream out(path);
        out << "# This data file generated by 23andMe\n# rsid\tchromosome\tposition\tgenotype\n";
        for (const Site& site : m_sites) {
            std::string copies;
            for (int c = 0; c < 2; ++c)
                copies += unit(m_random) < site.frequencies[std::size_t(population(m_random))] ? site.alt : site.ref;
            out << "rs" << site.position << '\t' << site.chromosome << '\t' << site.position << '\t' << copies << '\n';
        }
        out << "rs1\t1\t10\t--\nrs2\tX\t3000000\tAG\n";
    }

private:
    struct Site {
        int chromosome;
        std::int64_t position;
        char ref;
        char alt;
        std::array<double, 5> frequencies;
    };
    std::mt19937_64 m_random;
    std::vector<Site> m_sites;
    std::vector<std::string> m_lines;
};

} // namespace sorvid::test
