#pragma once
// Inputs for the population tests: lines of a 1000 Genomes sites VCF, tables built from them, and
// genomes drawn from population allele frequencies.

#include "ReferencePackages.h"
#include "engine/population/AlleleFrequencyTable.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace sorvid::test {

/// AF, AFR, AMR, EAS, EUR, SAS.
using sample::SixFrequencies;

/// One sites-VCF line with the six frequency entries among other INFO entries, as the project writes them.
inline std::string siteLine(const std::string& chromosome, std::int64_t position, char ref, char alt,
                            const SixFrequencies& f)
{
    return sample::siteLine(chromosome, position, ref, alt, f);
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
    std::string text = sample::sitesHeader();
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

/// A panel of markers with population frequencies as human populations show them, and genomes drawn
/// from it. Each population's frequency departs from an ancestral one by the Balding-Nichols model (F
/// near the continental differentiation seen in practice); the Americas are an admixture of Europe,
/// Africa and a native population; the table holds what a reference panel of some 500 people per
/// population measures, quantised as the table stores it, while genomes are drawn from the true
/// frequencies. No site is palindromic.
class SimulatedPanel {
public:
    struct Marker {
        std::uint64_t key;
        char ref;
        char alt;
        std::array<double, 5> truth;
    };

    explicit SimulatedPanel(int markers, std::uint64_t seed = 42)
        : m_random(seed)
    {
        const double differentiation[] = {0.10, 0.12, 0.15, 0.11}; // AFR, EUR, EAS, SAS
        const int panelPeople[] = {661, 347, 504, 503, 489};
        const char pairs[4][2] = {{'A', 'G'}, {'C', 'T'}, {'A', 'C'}, {'G', 'T'}};
        std::uniform_real_distribution<double> uniform(0.02, 0.98);
        for (int i = 0; i < markers; ++i) {
            const double ancestral = uniform(m_random);
            const double afr = drift(ancestral, differentiation[0]);
            const double eur = drift(ancestral, differentiation[1]);
            const double eas = drift(ancestral, differentiation[2]);
            const double sas = drift(ancestral, differentiation[3]);
            const double native = drift(eas, 0.08);
            const std::array<double, 5> truth = {afr, 0.45 * eur + 0.10 * afr + 0.45 * native, eas, eur, sas};
            SixFrequencies measured{};
            double all = 0;
            for (std::size_t j = 0; j < 5; ++j) {
                std::binomial_distribution<int> copies(2 * panelPeople[j], truth[j]);
                measured[j + 1] = copies(m_random) / (2.0 * panelPeople[j]);
                all += measured[j + 1] / 5;
            }
            measured[0] = all;
            const int chromosome = 1 + i % 22;
            const std::int64_t position = 10'000 + std::int64_t(i / 22) * 1'500;
            const char* bases = pairs[i % 4];
            m_lines.push_back(siteLine(std::to_string(chromosome), position, bases[0], bases[1], measured));
            m_markers.push_back(
                {(std::uint64_t(chromosome) << 32) | std::uint64_t(position), bases[0], bases[1], truth});
        }
        std::sort(m_markers.begin(), m_markers.end(), [](const Marker& a, const Marker& b) { return a.key < b.key; });
    }

    const std::vector<std::string>& lines() const { return m_lines; }
    /// In key order.
    const std::vector<Marker>& markers() const { return m_markers; }
    AlleleFrequencyTable table() const { return tableOf(m_lines); }
    /// The table's file content.
    QByteArray encodedTable() const
    {
        AlleleFrequencyTable::Builder builder;
        for (const std::string& line : m_lines)
            builder.add(line);
        return builder.encoded();
    }

    /// A genome whose every allele copy comes from population j with probability mixture[j] (AFR, AMR,
    /// EAS, EUR, SAS): its two bases at each marker, in key order.
    std::vector<std::array<char, 2>> genome(const std::array<double, 5>& mixture)
    {
        std::discrete_distribution<int> population(mixture.begin(), mixture.end());
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<std::array<char, 2>> result;
        result.reserve(m_markers.size());
        for (const Marker& marker : m_markers) {
            std::array<char, 2> copies;
            for (char& copy : copies)
                copy = unit(m_random) < marker.truth[std::size_t(population(m_random))] ? marker.alt : marker.ref;
            result.push_back(copies);
        }
        return result;
    }

    /// Such a genome as marker keys and genotype codes.
    void draw(const std::array<double, 5>& mixture, std::vector<std::uint64_t>& keys, std::vector<std::uint16_t>& codes)
    {
        const auto bases = genome(mixture);
        for (std::size_t i = 0; i < m_markers.size(); ++i) {
            const auto a = std::uint8_t(bases[i][0]), b = std::uint8_t(bases[i][1]);
            keys.push_back(m_markers[i].key);
            codes.push_back(a <= b ? std::uint16_t((a << 8) | b) : std::uint16_t((b << 8) | a));
        }
    }

    /// Such a genome as a chip kit in the common tab layout, followed by a no-call and an X call, which
    /// the estimate never uses.
    void writeKit(const std::filesystem::path& path, const std::array<double, 5>& mixture)
    {
        const auto bases = genome(mixture);
        std::ofstream out(path);
        out << "# This data file was generated for a test\n# rsid\tchromosome\tposition\tgenotype\n";
        for (std::size_t i = 0; i < m_markers.size(); ++i)
            out << "rs" << i + 1 << '\t' << (m_markers[i].key >> 32) << '\t' << (m_markers[i].key & 0xFFFFFFFFu) << '\t'
                << bases[i][0] << bases[i][1] << '\n';
        out << "rs0\t1\t10\t--\nrsx\tX\t3000000\tAG\n";
    }

    /// Such a genome as a single-sample VCF that lists only the markers where it carries an ALT allele,
    /// as a genome's variant calls do, and marks every hundredth listed one as a no-call.
    void writeVariantVcf(const std::filesystem::path& path, const std::array<double, 5>& mixture)
    {
        const auto bases = genome(mixture);
        std::ofstream out(path);
        out << "##fileformat=VCFv4.2\n##reference=GRCh37\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS\n";
        int listed = 0;
        for (std::size_t i = 0; i < m_markers.size(); ++i) {
            const Marker& marker = m_markers[i];
            const int alts = (bases[i][0] == marker.alt) + (bases[i][1] == marker.alt);
            if (alts == 0)
                continue;
            const char* call = ++listed % 100 == 0 ? "./." : alts == 1 ? "0/1" : "1/1";
            out << (marker.key >> 32) << '\t' << (marker.key & 0xFFFFFFFFu) << "\t.\t" << marker.ref << '\t'
                << marker.alt << "\t50\tPASS\t.\tGT\t" << call << '\n';
        }
    }

private:
    double drift(double p, double f)
    {
        const double scale = (1 - f) / f;
        std::gamma_distribution<double> a(p * scale, 1.0), b((1 - p) * scale, 1.0);
        const double x = a(m_random), y = b(m_random);
        return x / (x + y);
    }

    std::mt19937_64 m_random;
    std::vector<std::string> m_lines;
    std::vector<Marker> m_markers;
};

} // namespace sorvid::test
