#pragma once
// Small reference files for the coordinate stores: chains, PLINK maps in a ZIP archive, cytoband tables,
// and gzip of any bytes.

#include "engine/coordinates/CytobandStore.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/coordinates/LiftOverStore.h"
#include "support/TestDeflate.h"
#include "support/TestZip.h"

#include <QByteArray>

#include <zlib.h>

#include <string>
#include <vector>

namespace sorvid::test {

/// The chains, genetic maps and cytoband tables of the support folder removed, and their stores'
/// copies forgotten, while it lives: the stores are shared by every test of the program, in any order.
class NoCoordinateReferences {
public:
    NoCoordinateReferences() { clear(); }
    ~NoCoordinateReferences() { clear(); }
    NoCoordinateReferences(const NoCoordinateReferences&) = delete;
    NoCoordinateReferences& operator=(const NoCoordinateReferences&) = delete;

private:
    static void clear()
    {
        for (GenomeBuild build : allGenomeBuilds) {
            LiftOverStore::shared().remove(build);
            CytobandStore::shared().remove(build);
        }
        GeneticMapStore::shared().remove();
        GeneticMapStore::grch38().remove();
    }
};

/// The names in folder that start with "." (temporary and part files of installs and downloads).
inline std::vector<std::string> hiddenFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().starts_with('.'))
            names.push_back(entry.path().filename().string());
    return names;
}

/// A chain whose source chromosome 1 has the given length: positions 1001 to 1010 go to 5001 to 5010.
inline QByteArray chainText(std::int64_t sourceChr1Length, std::int64_t offset = 4000)
{
    return "chain 1000 chr1 " + QByteArray::number(sourceChr1Length) + " + 1000 1010 chr1 248956422 + "
         + QByteArray::number(1000 + offset) + " " + QByteArray::number(1010 + offset) + " 1\n10\n";
}

inline QByteArray gzipBytes(const QByteArray& data)
{
    return deflateBytes(data, 31, Z_BEST_COMPRESSION);
}

/// A PLINK map of chromosome: points every basesApart bases from basesApart on, cMPerPoint apart from
/// 0 cM on.
inline QByteArray plinkMap(const std::string& chromosome, int points, double cMPerPoint = 1.0, int basesApart = 1000)
{
    QByteArray text;
    for (int i = 0; i < points; ++i)
        text += QByteArray::fromStdString(chromosome) + " rs" + QByteArray::number(i) + " "
              + QByteArray::number(i * cMPerPoint, 'f', 4) + " " + QByteArray::number(basesApart * (i + 1)) + "\n";
    return text;
}

/// An archive of the bare minimum: maps of chromosomes 1 to 22 at its top, 11 points each, 100 bases
/// and 1 cM apart.
inline std::vector<ZipFixtureEntry> autosomalMapEntries()
{
    std::vector<ZipFixtureEntry> entries;
    for (int c = 1; c <= 22; ++c)
        entries.push_back({"plink.chr" + std::to_string(c) + ".map", plinkMap(std::to_string(c), 11, 1.0, 100)});
    return entries;
}

/// An archive laid out as the published one: a folder with one map per chromosome 1 to 22 and X, and
/// the two pseudo-autosomal maps of X.
inline std::vector<ZipFixtureEntry> geneticMapEntries(bool withX = true, double cMPerPoint = 1.0)
{
    std::vector<ZipFixtureEntry> entries{zipFolder("maps/")};
    for (int c = 1; c <= 22; ++c)
        entries.push_back(
            {"maps/plink.chr" + std::to_string(c) + ".GRCh37.map", plinkMap(std::to_string(c), 12, cMPerPoint)});
    if (withX) {
        entries.push_back({"maps/plink.chrX_par1.GRCh37.map", plinkMap("X", 12, 50.0)});
        entries.push_back({"maps/plink.chrX.GRCh37.map", plinkMap("X", 15, 2.0)});
        entries.push_back({"maps/plink.chrX_par2.GRCh37.map", plinkMap("X", 12, 70.0)});
    }
    entries.push_back({"maps/README.txt", "Genetic maps\n"});
    return entries;
}

/// A cytoband table with one p band, two centromere bands and one q band on each of chromosomes 1 to
/// 22, chromosome 1 reaching chr1End; X has bands without a centromere; chrY and a contig are present.
inline QByteArray cytobandTable(std::int64_t chr1End, const char* lineEnd = "\n")
{
    QByteArray text;
    auto line = [&](const QByteArray& chrom, std::int64_t start, std::int64_t end, const char* name,
                    const char* stain) {
        text += chrom + "\t" + QByteArray::number(start) + "\t" + QByteArray::number(end) + "\t" + name + "\t" + stain
              + lineEnd;
    };
    for (int c = 1; c <= 22; ++c) {
        const QByteArray chrom = "chr" + QByteArray::number(c);
        line(chrom, 0, 2300000, "p36.33", "gneg");
        line(chrom, 121500000, 125000000, "p11.1", "acen");
        line(chrom, 125000000, 128900000, "q11", "acen");
        line(chrom, 128900000, c == 1 ? chr1End : 130000000, "q44", "gpos50");
    }
    line("chrX", 0, 2700000, "p22.33", "gneg");
    line("chrX", 2700000, 155270560, "q28", "gpos100");
    line("chrY", 0, 2900000, "p11.32", "gneg");
    line("chr6_apd_hap1", 0, 500000, "", "gneg");
    return text;
}

} // namespace sorvid::test
