#pragma once
// MtHaplogroupClassifier: places an MtSampleProfile on the mt phylogeny. Every node is scored with the
// weighted agreement (a + b) / 2, a the weighted share of the node's expected differences (at covered
// positions, hotspots left out) that the sample shows, b the weighted share of the sample's differences
// (insertions and hotspots left out) that the node expects. Weights are summed in integer tenths. With a
// tolerance, the best node becomes the deepest common node, read from the top of the phylogeny, of every
// node that scored within the tolerance of the best. Stateless.

#include "engine/haplogroups/MtSampleProfile.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace sorvid {

class PhyloTreeMT;

struct MtHaplogroupHit {
    QString name;
    /// 0 to 1; 1 is perfect agreement.
    double quality = 0;
    /// Expected by the node at covered positions, not shown by the sample; in polymorphism order.
    std::vector<std::string> missing;
    /// Shown by the sample (insertions and hotspots left out), not expected by the node.
    std::vector<std::string> extra;

    const QString& id() const { return name; }
    bool operator==(const MtHaplogroupHit&) const = default;
};

struct MtHaplogroupResult {
    MtHaplogroupHit best;
    /// At most 5 next-best other nodes, best first.
    std::vector<MtHaplogroupHit> alternatives;
    /// From "mt-MRCA" down to the best node.
    std::vector<QString> lineage;
    MtSampleProfile profile;
};

namespace MtHaplogroupClassifier {

/// The fewest covered positions that a profile needs to be classified.
constexpr std::size_t fewestCoveredPositions = 100;
constexpr std::size_t alternativeCount = 5;

/// Classifies on PhyloTreeMT::shared(). Throws FileStreamingError::invalidFormat with
/// "PhyloTree konnte nicht geladen werden." when the tree has no nodes, and with "Die Sequenz ließ sich
/// nicht an der mtDNA-Referenz (rCRS) ausrichten." when the profile covers fewer than 100 positions.
MtHaplogroupResult classify(const MtSampleProfile& profile, std::optional<double> coarseTolerance = std::nullopt);

/// The same on a given tree.
MtHaplogroupResult classify(const MtSampleProfile& profile, std::optional<double> coarseTolerance,
                            const PhyloTreeMT& tree);

} // namespace MtHaplogroupClassifier

} // namespace sorvid
