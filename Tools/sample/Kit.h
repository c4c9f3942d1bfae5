#pragma once
// What every file writer gets: the person, their true genotypes and the markers; and what it gives back: the
// description of the written file for the truth (paths relative to the output folder).

#include "ChipLayouts.h"
#include "Family.h"
#include "Lineages.h"

#include <QJsonObject>

#include <filesystem>

namespace sorvid::sample {

struct KitContext {
    const Family& family;
    int person;
    const MarkerSet& markers;
    const Lineages& lineages;
    const GenotypeCodes& codes;
    std::uint64_t seed;
    std::filesystem::path outputRoot;

    const Person& who() const { return family.people[std::size_t(person)]; }
    std::filesystem::path folder() const { return outputRoot / who().name; }
    QString relative(const std::string& fileName) const;
};

/// The export day of a person's files: fixed per person, independent of the seed.
Day exportDay(int person);
/// A day as the file names write it: "20230619".
std::string compactDate(Day day);

/// The person's FamilyTreeDNA kit number, one per person: "B100201" for the first.
std::string ftdnaKit(int person);

/// The chip kit in the person's layout; zipped puts it, named AncestryDNA.txt, alone into a ZIP download.
QJsonObject writeChipKit(const KitContext& kit, bool zipped);

} // namespace sorvid::sample
