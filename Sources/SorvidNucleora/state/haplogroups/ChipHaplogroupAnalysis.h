#pragma once
// What the chip haplogroup card works out of one chip raw-data file, as plain functions that a test calls
// without a window: the Y and mitochondrial calls, a coarse mitochondrial placement, a Y placement that
// passes the card's acceptance rule, and the ancient samples that share either branch.
//
// A chip measures only a few hundred Y and mt positions, enough for a main branch, not for a terminal one.
// The mtDNA is placed in the classifier's coarse mode, which moves up to the common ancestor of every node
// scoring close to the best. The Y-SNPs are named through the installed YBrowse list (GRCh37 positions) and
// placed on the installed YFull tree, else on the built-in backbone; a placement is kept only when enough
// of the man's SNPs confirm the lineage and few contradict it, since a handful of stray calls would
// otherwise land a man on a confident but wrong branch.
//
// analyse() reads files and may take seconds: call it off the main thread.

#include "engine/foundation/DataFolderModel.h"
#include "engine/haplogroups/AncientMatcher.h"
#include "engine/haplogroups/ChipHaplogroups.h"
#include "engine/haplogroups/MtHaplogroupClassifier.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace sorvid::ChipHaplogroupAnalysis {

/// The mtDNA is placed only from this many mt calls on.
constexpr std::size_t fewestMtMarkers = 100;
/// Score distance to the best node within which the coarse mode joins nodes to their common ancestor.
constexpr double mtTolerance = 0.05;
/// A Y placement needs at least this many of the man's SNPs on its lineage ...
constexpr std::int64_t fewestMatchedSNPs = 3;
/// ... and at least this many of them for every hit that lies off the lineage.
constexpr std::int64_t matchedPerOffPathHit = 4;

/// Whether a Y placement from chip calls is trusted: at least fewestMatchedSNPs matched SNPs and at least
/// matchedPerOffPathHit times as many as off-path hits. 3 and 0 pass, 8 and 2 pass, 7 and 2 and 2 and 0
/// do not.
bool acceptsYPlacement(const YHaplogroupResult& result);

/// Whether the file's provenance names GRCh38, whose Y positions the GRCh37 YBrowse list cannot name. An
/// absent or unrecognised build is read as GRCh37, the build of nearly every chip export.
bool usesGRCh38(const DNAFileSummary& file);

/// What the Y section of the card shows, in this precedence.
enum class YSection {
    noMarkers, ///< the file has no Y call: a woman, or a provider that exports no Y
    build38, ///< the file uses GRCh38
    needPositions, ///< the YBrowse list is not installed
    unreliable, ///< no placement passed the acceptance rule
    placed, ///< a trusted placement
};
YSection ySection(const ChipUniparentalMarkers& markers, const DNAFileSummary& file, bool positionsInstalled,
                  bool placed);

/// What one analysis found. A step that failed after the markers were read leaves what came before it
/// (markers, and the mt placement when the Y step failed) and its description in error.
struct Findings {
    ChipUniparentalMarkers markers;
    std::optional<MtHaplogroupResult> mt; ///< none below fewestMtMarkers calls
    std::optional<YHaplogroupResult> y; ///< the accepted placement only
    std::int64_t yDerivedCount = 0; ///< distinct named Y-SNPs called derived; 0 when no list was read
    std::optional<std::vector<AncientMatch>> ancientY; ///< none: no placement or no readable catalogue
    std::optional<std::vector<AncientMatch>> ancientMt;
    std::optional<QString> error;
};

/// The whole analysis of one chip file: markers, mt placement, Y placement (only with Y calls, a build
/// other than GRCh38 and an installed YBrowse list), then the ancient matches of the Y placement and of
/// the mt placement. Throws the reader's error when the file cannot be read; later failures (the mt tree,
/// a damaged YBrowse list, a damaged installed YFull tree) end the analysis in Findings::error instead, and
/// a damaged YFull tree never falls back to the backbone. A cancelled job ends it with TaskCancelled.
Findings analyse(const DNAFileSummary& file);

} // namespace sorvid::ChipHaplogroupAnalysis
