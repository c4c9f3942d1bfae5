#pragma once
// The chromosome map of one person: the ancestors the user named, each on the paternal or maternal side
// with a palette slot, and the segments the person shares with matches, each optionally assigned to one of
// those ancestors. Positions are kept as their source states them (1-based for segments from phasing);
// the painter reads them on GRCh37 scales.
//
// The file form is one JSON object {"ancestors": [...], "segments": [...]}, pretty-printed, with the keys of
// every object in ascending order and UUIDs in upper-case 8-4-4-4-12 form. "ancestorID" and "snps" are left
// out when empty and read back as empty when missing or null.

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sorvid {

enum class ParentalSide { paternal, maternal, unknown };
constexpr std::array<ParentalSide, 3> allParentalSides{ParentalSide::paternal, ParentalSide::maternal,
                                                       ParentalSide::unknown};

/// "paternal", "maternal", "unknown".
QString rawValue(ParentalSide side);
/// One of the three raw values exactly; none for any other text.
std::optional<ParentalSide> parentalSideFromRaw(const QString& raw);

struct PaintedAncestor {
    QUuid id;
    QString name;
    ParentalSide side = ParentalSide::unknown;
    /// Palette slot; new ancestors get 0 to 11, a file may hold any value (views reduce it, paletteSlot).
    std::int64_t colorIndex = 0;

    bool operator==(const PaintedAncestor&) const = default;
};

struct PaintedSegment {
    QUuid id;
    QString matchName;
    std::int64_t chromosome = 0; ///< 1 to 22, 23 for X
    std::int64_t start = 0;
    std::int64_t end = 0;
    double centiMorgans = 0;
    std::optional<std::int64_t> snps;
    QString source; ///< the imported file's name, or phasingSource
    std::optional<QUuid> ancestorID;
    ParentalSide side = ParentalSide::unknown; ///< the segment's own side

    bool operator==(const PaintedSegment&) const = default;
};

struct ChromosomeMapDocument {
    std::vector<PaintedAncestor> ancestors;
    std::vector<PaintedSegment> segments;

    bool operator==(const ChromosomeMapDocument&) const = default;

    bool isEmpty() const { return ancestors.empty() && segments.empty(); }
};

namespace ChromosomePainter {

/// The source of segments written by the phasing transfer.
inline constexpr const char* phasingSource = "Sorvid phasing";

/// Number of palette colours.
constexpr int paletteSize = 12;
/// The palette slot of any stored index, 0 to 11: the index modulo 12, taken upwards for a negative index
/// (only a hand-edited file holds one), so no index ever falls outside the palette.
int paletteSlot(std::int64_t colorIndex);

/// Largest map read or written. A segment is written in some 200 bytes: this holds some 300,000 segments,
/// the lists of every match of a kit at several services imported into one map.
constexpr std::int64_t largestMapBytes = std::int64_t(64) << 20;
/// Most JSON values of a map read: a segment is twelve of them, so a map of the largest size holds some
/// four million. The count keeps a map of "{}" (two bytes each, some hundred in memory) far below a gigabyte.
constexpr std::int64_t largestMapValues = 5'000'000;

/// The file bytes. Throws Error when a centiMorgan value is not finite (JSON cannot hold it).
QByteArray encode(const ChromosomeMapDocument& document);
/// Throws Error naming what is wrong when the bytes are not a painter document: not JSON, a required key
/// missing, a value of the wrong type, a UUID or side that does not read, more than largestValues values
/// (counted before they are parsed). Unknown keys are ignored.
ChromosomeMapDocument decode(const QByteArray& bytes, std::int64_t largestValues = largestMapValues);

} // namespace ChromosomePainter
} // namespace sorvid
