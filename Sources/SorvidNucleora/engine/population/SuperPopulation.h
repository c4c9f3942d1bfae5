#pragma once
// The five continental super-populations of the 1000 Genomes project, in the order of the frequencies of
// an allele-frequency site (index i + 1 of a site belongs to the population of raw value i).

#include <QString>

#include <array>
#include <optional>

namespace sorvid {

enum class SuperPopulation {
    afr = 0, ///< Africa
    amr = 1, ///< the Americas, admixed
    eas = 2, ///< East Asia
    eur = 3, ///< Europe
    sas = 4, ///< South Asia
};

inline constexpr int superPopulationCount = 5;

inline constexpr std::array<SuperPopulation, superPopulationCount> allSuperPopulations = {
    SuperPopulation::afr, SuperPopulation::amr, SuperPopulation::eas, SuperPopulation::eur, SuperPopulation::sas};

constexpr int rawValue(SuperPopulation population)
{
    return int(population);
}

/// "afr", "amr", "eas", "eur", "sas".
QString caseName(SuperPopulation population);

} // namespace sorvid
