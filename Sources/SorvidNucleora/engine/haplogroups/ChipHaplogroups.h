#pragma once
// ChipHaplogroups pulls the Y-chromosome and mitochondrial calls out of an autosomal chip raw-data file
// (the tab, comma and semicolon layouts of the chip vendors) and turns them into the two inputs of the
// haplogroup engines: the names of the Y-SNPs the man carries derived, found by position in the YBrowse
// table, and a mitochondrial profile against the rCRS. Stateless; every function is safe on any thread.
//
// Positions are 1-based, as the chip files write them: Y positions in the file's own build (the YBrowse
// table holds GRCh37), mitochondrial positions rCRS positions 1 to 16,569.

#include "engine/haplogroups/MtSampleProfile.h"
#include "engine/haplogroups/YSNPPositionTable.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

namespace sorvid {

/// The single-base, homozygous Y and mitochondrial calls of one file, each base an ASCII letter A, C, G or
/// T. A position is held once: when a file lists it twice, the later line wins.
struct ChipUniparentalMarkers {
    std::map<std::int64_t, std::uint8_t> y;
    std::map<std::int32_t, std::uint8_t> mt;

    bool operator==(const ChipUniparentalMarkers&) const = default;
};

namespace ChipHaplogroups {

/// The length of the rCRS; mitochondrial calls beyond it are dropped.
constexpr std::int32_t mtLength = 16569;

/// The most Y calls one file may keep, some 64 bytes each in the map: chips call a few thousand Y positions,
/// a table written from a whole genome some tens of thousands. A table of tiny Y lines inflated from a few
/// MB of gzip would keep tens of millions, some GB.
constexpr std::int64_t largestYCalls = 1'000'000;

/// Streams the file once in 1 MiB chunks and keeps only its Y and mitochondrial calls. The header is the
/// first line that CSVGenotypeParser::headerCandidate accepts and that names a column beginning with
/// "chrom" and one named "position" or "pos"; its delimiter follows CSVGenotypeParser::delimiterOf, and
/// empty header cells keep their place so that the columns stay aligned with the data. The genotype is
/// the column "result" or "genotype", else "allele1" and "allele2" joined. A file without such a header,
/// and lines that cannot be used, give nothing and no error. Throws the line reader's errors
/// (cannotOpenFile, cancelled when the running job is cancelled), and invalidFormat for a file of more than
/// largestCalls distinct Y positions.
ChipUniparentalMarkers readMarkers(const std::filesystem::path& file, std::int64_t largestCalls = largestYCalls);

/// The calls against the rCRS (PhyloTreeMT::shared()): every called position is covered; a call that
/// differs is reported only as the transition partner of the reference base, and a call equal to the
/// reference's complement counts as the reference read on the other strand. A reference base other than
/// A, C, G or T takes the call as it is. sequenceLength is the number of calls; unknownBases 0.
MtSampleProfile mtProfile(const std::map<std::int32_t, std::uint8_t>& mt);

/// The names of every table entry whose position the man was called at with the entry's derived base.
/// Positions are compared as they stand: no change of build.
QSet<QString> yDerived(const ChipUniparentalMarkers& markers, const YSNPPositionTable& table);

/// 'Y' for "Y" and "24", 'M' for "MT", "M" and "26", after double quotes and blanks are trimmed, the text
/// upper-cased and one leading "CHR" dropped; nullopt for every other chromosome (X, XY, 23, 25, autosomes).
std::optional<char> chromosomeKind(std::string_view chromosome);

/// The base of a single-base or homozygous call (case ignored): "A", "AA" and "gg" give a base; a
/// heterozygous call, a no-call, an insertion or deletion and anything longer give nullopt.
std::optional<std::uint8_t> hemizygousBase(std::string_view genotype);

} // namespace ChipHaplogroups

} // namespace sorvid
