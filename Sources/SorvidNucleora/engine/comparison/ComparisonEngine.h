#pragma once
// ComparisonEngine: two files of the data folder compared as their summaries describe them. For
// autosomal data it decides from the two reference builds whether file B is lifted to file A's build,
// matched by marker name, or whether the two files change places, and which genetic map goes with it.
// A namespace of plain functions without state.

#include "engine/comparison/AutosomalComparer.h"
#include "engine/comparison/FileComparisonResult.h"
#include "engine/coordinates/GenomeBuild.h"
#include "engine/foundation/DataFolderModel.h"

#include <functional>
#include <memory>

namespace sorvid {
class AlleleFrequencyTable;
class LiftOverChain;
} // namespace sorvid

namespace sorvid::ComparisonEngine {

/// The installed chain whose source is the given build, or null.
using ChainProvider = std::function<std::shared_ptr<const LiftOverChain>(GenomeBuild source)>;

/// The chains of the lift-over store.
ChainProvider installedChains();

/// The genetic map of a build, or null when none is installed.
using MapProvider = std::function<std::shared_ptr<const GeneticMap>(GenomeBuild build)>;

/// The maps of the genetic-map stores.
MapProvider installedMaps();

/// The GRCh37 allele-frequency table, or null when none is installed.
using FrequencyProvider = std::function<std::shared_ptr<const AlleleFrequencyTable>()>;

/// The table of the allele-frequency store.
FrequencyProvider installedFrequencies();

/// The autosomal comparison of A (the base) and B, read in this order, synchronously on the caller's job.
/// - A in GRCh38 and B in GRCh37 with a GRCh38 chain: the files change places, A is lifted to GRCh37, and
///   the result comes back with the two files' counts and sexes exchanged; its positions are GRCh37.
/// - Two known builds that differ: B is lifted with the chain of B's build, or paired by marker name when
///   that chain is not installed.
/// - Otherwise (one build unknown, or both the same) the files pair by position.
/// The genetic map is GRCh38's when A's build is GRCh38, else GRCh37's. Unless A's build is GRCh38, the
/// half-identical segments count the rare alleles both share, from the table of frequencies (which holds
/// GRCh37 positions); without a table they carry no count. The result records the build its positions are
/// in (none when A's build is unknown). Errors of the comparer pass unchanged.
AutosomalComparison compareAutosomal(const DNAFileSummary& a, const DNAFileSummary& b, const ChainProvider& chains,
                                     const MapProvider& maps, const ProgressFn& progress,
                                     const FrequencyProvider& frequencies = {});

/// The comparison of A (the base) with B, as the main window makes it, on the caller's background job.
/// Files of different categories, or one without a category, fail with FileStreamingError::invalidFormat
/// and the detail "Diese Dateien sind nicht vergleichbar." before either file is opened. Autosomal files
/// go through compareAutosomal with the installed chains, maps and frequencies; Y variants, match lists,
/// mtDNA and regions through their comparers, which report their own progress; a Y-STR comparison
/// reports 1.0 once it has returned. Errors of the comparers pass unchanged.
FileComparisonResult compare(const DNAFileSummary& a, const DNAFileSummary& b, const ProgressFn& progress);

} // namespace sorvid::ComparisonEngine
