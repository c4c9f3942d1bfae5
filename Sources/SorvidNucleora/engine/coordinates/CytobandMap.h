#pragma once
// The cytoband table of one build (UCSC cytoBand.txt): the named, stained bands of chromosomes 1 to 22
// and X. Positions are 1-based and inclusive here (the table's chromStart + 1 … chromEnd).

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvid {

class CytobandMap {
public:
    struct Band {
        std::int64_t start = 0; ///< first base, 1-based
        std::int64_t end = 0; ///< last base, 1-based, inclusive
        QString name; ///< "p36.33"
        QString stain; ///< "gneg", "gpos50", "acen", "gvar", "stalk"

        bool operator==(const Band&) const = default;
    };

    /// List c - 1 holds chromosome c (1 to 22, 23 for X), sorted by start (stable).
    std::array<std::vector<Band>, 23> bands;

    /// Lines end in LF or CR LF; lines with fewer than five tab-separated fields, of other chromosomes
    /// or with unreadable coordinates are skipped.
    static CytobandMap parse(std::string_view text);

    /// From the start of the first "acen" band to the end of the last; none without one.
    std::optional<std::pair<std::int64_t, std::int64_t>> centromere(int chromosome) const;

    /// "1p36.33", "Xq28": the first band containing position (1-based); none outside the bands.
    std::optional<QString> bandName(int chromosome, std::int64_t position) const;

    /// The largest band end of chromosome 1, the mark of the build a table was made for; 0 without bands.
    std::int64_t chromosome1End() const;
};

} // namespace sorvid
