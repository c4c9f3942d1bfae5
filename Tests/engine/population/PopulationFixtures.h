#pragma once
// Inputs for the population tests: lines of a 1000 Genomes sites VCF, tables built from them, and
// genomes drawn from population allele frequencies.

#include "engine/population/AlleleFrequencyTable.h"

#include <QByteArray>

#include <array>
#include <charconv>
#include <cstdint>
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

} // namespace sorvid::test
