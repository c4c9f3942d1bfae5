#pragma once
// PhyloTreeMT: the mitochondrial reference of the system, built once from the embedded texts: the rCRS,
// the phylogeny re-rooted at the rCRS's own haplogroup (node 0, "H2a2a1"), and one weight per
// polymorphism. Positions are 1-based rCRS positions (1 to 16,569) throughout; node indexes are 0-based
// and every parent index is smaller than its child's. The instance is immutable after construction and
// read from any thread.
//
// Polymorphism notation: "263G" (substitution), "249d" (deletion), "315.1C" or "5899.XC" (insertion after
// the position), each optionally followed by "!" in the tree and weight texts (a back mutation: the
// node loses that difference again, so its position returns to the rCRS base).

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvid {

/// One difference from the rCRS that a haplogroup carries: a position and a base A, C, G, T, or 'd' for
/// a deletion. Ordered by position.
struct MtState {
    std::int32_t position = 0;
    char base = 0;

    /// "263G", "249d".
    std::string text() const;
    auto operator<=>(const MtState&) const = default;
};

class PhyloTreeMT {
public:
    struct ParsedPoly {
        std::int64_t position = 0;
        /// 'A', 'C', 'G', 'T', or 'd' for a deletion; 0 for an insertion.
        std::uint8_t base = 0;
        bool isInsertion = false;
        bool operator==(const ParsedPoly&) const = default;
    };

    /// The instance of the embedded data, built on first use behind a run-once barrier.
    static const PhyloTreeMT& shared();

    /// A tree from decoded texts in the embedded formats. A tree text whose lines would not keep their
    /// indexes (a line without a parent field, a parent index below -1 or not below the line's own)
    /// gives a tree without nodes rather than a shifted one.
    static PhyloTreeMT fromTexts(std::string_view rcrsText, std::string_view treeText, std::string_view weightText);

    /// The position and base of a polymorphism, or nullopt; see the notation above.
    static std::optional<ParsedPoly> parse(std::string_view poly);

    /// The 13 polymorphisms that scoring and comparison leave out.
    static const std::set<std::string>& hotspots();

    /// The leading decimal integer of a polymorphism, 0 when there is none (saturating).
    static std::int64_t leadingNumber(std::string_view poly);
    /// The order of every polymorphism list: by leading number, then by plain character order.
    static bool polyLess(std::string_view a, std::string_view b);

    /// The rCRS as upper-case ASCII; index p - 1 holds position p (N at 3107). Empty without data.
    std::string rcrs;
    std::vector<QString> names;
    std::vector<int> parents;
    std::vector<std::vector<std::string>> edgePolys;
    std::unordered_map<std::string, double> weights;
    /// Name to the first node that bears it.
    QHash<QString, int> index;

    int nodeCount() const { return int(names.size()); }

    /// Every difference from the rCRS that a member of the node carries, sorted by position; never an
    /// insertion. Empty for the root.
    std::span<const MtState> expected(int node) const;
    /// Beside expected(node): each state's weight in tenths, and whether it is a hotspot.
    std::span<const std::int32_t> expectedWeightTenths(int node) const;
    std::span<const std::uint8_t> expectedIsHotspot(int node) const;
    /// The expected states as texts ("263G"), for callers that compare notation.
    std::set<std::string> expectedTexts(int node) const;

    /// The weight of a polymorphism in tenths: its entry in weights, else 10 (1.0).
    std::int32_t weightTenths(std::string_view poly) const;

    /// Node indexes from the root down to node, both included; empty for a negative index.
    std::vector<int> path(int node) const;
    /// Names from "mt-MRCA" down to node, read from the top of the phylogeny, which lies between "L0"
    /// and its parent; empty for a negative index.
    std::vector<QString> lineage(int node) const;

private:
    PhyloTreeMT() = default;
    bool readTree(std::string_view treeText);
    void buildStates();
    void readWeights(std::string_view weightText);

    std::vector<MtState> m_states; // all nodes' expected states, node after node
    std::vector<std::int32_t> m_stateTenths; // beside m_states
    std::vector<std::uint8_t> m_stateIsHotspot; // beside m_states
    std::vector<std::size_t> m_stateStart; // node i owns [m_stateStart[i], m_stateStart[i + 1])
    std::unordered_map<std::string, std::int32_t> m_tenths;
};

} // namespace sorvid
