#pragma once
// CompareCategory: which files can be compared with which, decided from a file's summary alone (path
// extension and kind, for Y tables also name and product) without reading the file. Two files are
// comparable when both have a category and it is the same one; the detail pane also picks its cards by it.

#include "engine/foundation/DataFolderModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvid {

class CompareCategory {
public:
    enum Case : std::uint8_t { autosomal, yVariants, yMatches, ySTR, mtSequence, regions };

    constexpr CompareCategory(Case value)
        : m_value(value)
    {
    }
    constexpr operator Case() const { return m_value; }

    static constexpr std::array<Case, 6> allCases{autosomal, yVariants, yMatches, ySTR, mtSequence, regions};

    /// The category of a file, or nullopt when it cannot be compared with anything. The lower-cased
    /// extension decides first: csv, tsv and txt by kind (a Y table is ySTR when its name or product says
    /// "y-str", yMatches when it says "match", else yVariants); vcf is yVariants for Y-DNA, none for
    /// mtDNA and autosomal otherwise; a FASTA extension of mitochondrial kind is mtSequence; bed is regions.
    static std::optional<CompareCategory> of(const DNAFileSummary& file);

    /// "compare.category." followed by the case name: the key of the category's display name.
    std::string_view localizationKey() const;

private:
    Case m_value;
};

} // namespace sorvid
