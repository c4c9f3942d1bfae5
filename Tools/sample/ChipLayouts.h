#pragma once
// The four chip layouts of the invented kits: the header each one writes and how it writes one marker's
// row. Kept apart from the family, so that a test can write one person's calls in every layout and see
// that the readers take the same calls from all four.

#include "TextSink.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvid::sample {

enum class ChipLayout { twentyThreeAndMe, ancestry, familyTreeDNA, myHeritage };
inline constexpr ChipLayout allChipLayouts[] = {ChipLayout::twentyThreeAndMe, ChipLayout::ancestry,
                                                ChipLayout::familyTreeDNA, ChipLayout::myHeritage};

/// A calendar day of the invented exports.
struct Day {
    int year, month, day;
};
/// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back.
std::int64_t daysFromCivil(Day day);
Day civilFromDays(std::int64_t days);
/// "Mon", "Tue", ... of a day.
const char* weekdayName(Day day);
const char* monthName(int month);
/// Two decimal digits, with a leading zero below 10.
std::string twoDigits(int value);

struct ChipLayoutRules {
    const char* provider;
    char noCall; // the no-call character of a genotype column: "--" or "0"
    bool quoted;
    bool twoColumns; // allele1 and allele2
    bool haploidSingle; // a single copy written as one letter
    bool numericSexChromosomes; // X, Y and MT as 23, 24 and 26

    char delimiter() const { return quoted ? ',' : '\t'; }
};

ChipLayoutRules chipLayoutRules(ChipLayout layout);
/// The layout's name in the truth file ("23andMe", "AncestryDNA", ...).
const char* chipLayoutKey(ChipLayout layout);

/// The comment lines and the column header of the layout, exported on day.
void writeChipHeader(TextSink& out, ChipLayout layout, Day day);

/// The chromosome as the layout writes it, from its b37 name ("1" to "22", "X", "Y", "MT").
std::string_view chipChromosomeText(std::string_view name, const ChipLayoutRules& rules);

/// A call of a single copy: one letter, or the letter twice where the layout writes it so.
std::string haploidCallText(char base, const ChipLayoutRules& rules);

/// One marker's row: its rsID number, chromosome (b37 name), 1-based position, and the call as written
/// (one or two letters, or the layout's no-call twice).
void writeChipRow(TextSink& out, const ChipLayoutRules& rules, std::uint64_t rsNumber, std::string_view chromosome,
                  std::int64_t position, std::string_view call);

} // namespace sorvid::sample
