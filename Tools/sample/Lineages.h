#pragma once
// The haploid lineages of the invented family. Every founder starts a maternal line on a real branch of the
// mtDNA phylogeny, and every male founder a paternal line on a real path of the Y backbone. Children take
// their lines unchanged: a mother and her children share one mtDNA, a father and his sons one set of derived
// Y-SNPs. The seed adds a few private mtDNA mutations to each maternal line, at positions that no branch of
// the phylogeny names, so that they never move the haplogroup, and the Y-STR steps of each son.
//
// mtDNA positions are 1-based rCRS positions. Differences from the rCRS are written in the phylogeny's
// notation: "263G" (substitution), "498d" (deleted base), "315.1C" (bases inserted after a position).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sorvid::sample {

struct Family;
struct MarkerSet;

struct MtLine {
    std::string founder;
    std::string haplogroup; // a branch of the phylogeny; empty when the build carries no mt phylogeny
    std::vector<std::string> branchStates; // the branch's differences from the rCRS
    std::vector<std::string> readDifferences; // what sequences of the line show beside them (hotspots)
    std::vector<std::string> privateMutations; // drawn with the seed

    /// Every difference from the rCRS that a full sequence of the line shows, in the phylogeny's order.
    std::vector<std::string> mutations() const;
};

struct YBranchStep {
    std::string branch;
    std::vector<std::string> snps; // upper case, the branch's own derived SNPs that the line's lists name
};

struct YLine {
    std::string founder;
    std::string haplogroup;
    std::vector<YBranchStep> path; // from the root down to the haplogroup
    std::vector<std::string> negatives; // one SNP of each branch that leaves the path: ancestral in this line

    std::set<std::string> derived() const;
};

/// One copy of a Y-STR marker of the 37-marker panel, in the panel's order.
struct YSTRMarker {
    const char* name;
    double rate; // rough mutations per generation; fast markers such as CDY weigh most in the draw
};
const std::vector<YSTRMarker>& ystrPanel();

struct YSTRStep {
    std::size_t marker; // index into ystrPanel()
    int from;
    int to;
};

struct YSTRHaplotype {
    std::vector<int> values; // repeat counts, one per panel marker
    std::vector<YSTRStep> steps; // the mutations against the father; none for a founder
};

struct Lineages {
    std::vector<MtLine> mt; // by founder number
    std::vector<std::optional<YLine>> y; // by founder number; none for a woman
    std::vector<std::optional<YSTRHaplotype>> ystr; // by person; none for a woman

    const MtLine& mtOf(const Family& family, int person) const;
    const YLine* yOf(const Family& family, int person) const;

    /// Positions where some maternal line carries a substituted base, with that base.
    std::map<std::int64_t, char> mtSubstitutions() const;
    /// Positions that any line's fixed differences touch (substitutions, deletions, insertion anchors).
    std::set<std::int64_t> mtTouched() const;
    /// Every derived SNP name of the paternal lines, each once, line after line in path order.
    std::vector<std::string> ySNPNames() const;
};

/// The lines of the founders without their seeded parts. Throws std::runtime_error when a branch of the
/// line table is missing from the phylogeny or the Y backbone.
Lineages founderLineages(const Family& family);

/// Adds the seeded parts: two to four private mutations a maternal line, away from the chip's mtDNA
/// markers, and the Y-STR haplotype of every man.
void drawLineageDetails(Lineages& lineages, const Family& family, const MarkerSet& markers, std::uint64_t seed);

/// Sets the founders' alleles at the mtDNA markers and the named Y-SNP markers from their lines.
void inheritLineageAlleles(std::vector<std::vector<std::uint8_t>>& founderAlleles, const Family& family,
                           const Lineages& lineages, const MarkerSet& markers);

/// A sequence as a lab reads it: the reference with the differences applied, and the reference position of
/// each base (an inserted base carries the position it follows).
struct ReadSequence {
    std::string bases;
    std::vector<std::int32_t> positions;
};
ReadSequence applyDifferences(const std::string& reference, const std::vector<std::string>& differences);

/// Whether the differences hold the substitution of base at position.
bool carries(const std::vector<std::string>& differences, std::int64_t position, char base);

} // namespace sorvid::sample
