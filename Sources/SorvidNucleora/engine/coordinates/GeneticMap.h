#pragma once
// GeneticMap turns a 1-based base-pair position into a genetic position in centiMorgans by linear
// interpolation between the points of a recombination map, never extrapolating beyond its ends. It is
// built once from PLINK ".map" texts and kept in the "SNMAP1" cache file (little-endian):
//   "SNMAP1", then for chromosomes 1 … 22 and X (23): n (u32), n positions (i32), n centiMorgans (f32).
// Immutable once built; share it read-only.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvid {

class GeneticMap {
public:
    static constexpr int chromosomeCount = 23; ///< 1 to 22, and 23 for X; no Y, no mitochondrion
    /// Fewest points a PLINK text must keep to count as a map of its chromosome.
    static constexpr std::size_t minimumPoints = 11;

    struct PlinkChromosome {
        int chromosome = 0;
        std::vector<std::int32_t> positions;
        std::vector<float> cM;
    };

    /// Index c - 1 holds chromosome c; an empty pair means no map for it.
    std::array<std::vector<std::int32_t>, chromosomeCount> positions;
    std::array<std::vector<float>, chromosomeCount> centiMorgans;

    bool operator==(const GeneticMap& other) const;

    /// chromosome 1 to 23 (X), position 1-based; none outside 1 to 23 or without points there.
    std::optional<double> centiMorgan(int chromosome, std::int64_t position) const;

    /// The bytes of the cache file.
    QByteArray encoded() const;
    /// The size of encoded(), without making it.
    std::int64_t encodedSize() const;
    /// Throws FileStreamingError::invalidFormat: "Genetic map: wrong format." for another head,
    /// "Genetic map: truncated." for a short file, "Genetic map: damaged." for a value that is not a
    /// finite number. Bytes after the 23rd record are ignored.
    static GeneticMap decode(std::string_view bytes);

    /// One PLINK ".map" text (columns chromosome, id, cM, base pair; LF or CR LF lines): its chromosome
    /// with strictly rising positions (the first of equal or falling positions wins), or none when fewer
    /// than minimumPoints remain or no chromosome 1 to 23 is named. Unreadable and non-finite numbers
    /// skip their line.
    static std::optional<PlinkChromosome> parsePlink(std::string_view text);

    /// Later texts for a chromosome win; texts that give nothing are ignored. Throws invalidFormat
    /// "The genetic map is incomplete (chromosomes 1–22 are required)." when one of 1 to 22 is missing.
    static GeneticMap build(const std::vector<std::string_view>& plinkTexts);

    /// The steps of build(), for a reader that parses each text as it arrives: add() takes one text (a
    /// later one for the same chromosome wins), requireAutosomes() throws the incomplete-map error.
    void add(std::string_view plinkText);
    void requireAutosomes() const;
};

} // namespace sorvid
