#pragma once
// One published ancient individual of the AADR catalogue, reduced to what the matcher and the matches
// view need. A plain value; its identity in lists is id. Texts are never absent: a missing text is the
// empty text. Every sample carries a Y or an mt haplogroup (or both).

#include <QString>

#include <cstdint>
#include <optional>

namespace sorvid {

struct AncientSample {
    QString id; ///< the first column of its annotation row
    QString group; ///< population or site group label
    QString locality; ///< place of the find
    QString country; ///< present-day country (the annotation's political entity)
    std::optional<double> latitude; ///< decimal degrees, -90 to 90
    std::optional<double> longitude; ///< decimal degrees, -180 to 180
    std::optional<std::int64_t> dateBP; ///< mean age in years before present (present = 1950)
    QString dateText; ///< the full dating text as published
    QString yHaplogroup; ///< terminal-mutation notation (holds a "-", such as "R1b1a1b-Z2103"); may be empty
    QString mtHaplogroup; ///< one token such as "H1a1"; may be empty
    QString publication; ///< short reference of the publication

    bool operator==(const AncientSample&) const = default;
};

} // namespace sorvid
