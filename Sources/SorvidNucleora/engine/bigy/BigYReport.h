#pragma once
// The values of a Big Y dataset and of its check: which file plays which role (BigYDatasetFiles), what the
// check found (BigYReport), the verdict on one listed variant (VariantCheck with its Verdict and
// ReadCaution) and one row of the match list (BigYMatch).
//
// Positions are 1-based positions on chromosome Y in the build of the dataset; nothing is lifted. The values
// are built in a background job and handed to the main thread whole; nothing in them refers back to the
// files once the check is done, except their paths.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/IntervalSet.h"
#include "engine/foundation/VCFSiteReader.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace sorvid {

/// The members of one person's Big Y dataset of one kit.
struct BigYDatasetFiles {
    std::optional<std::filesystem::path> named; ///< named-variants list
    std::optional<std::filesystem::path> privateVariants; ///< private-variants list
    std::optional<std::filesystem::path> matches; ///< match list
    std::optional<std::filesystem::path> vcf;
    std::optional<std::filesystem::path> bed; ///< callable regions
    std::optional<std::filesystem::path> bam;
    std::optional<std::filesystem::path> bai;
    std::optional<std::filesystem::path> snpResults; ///< read only for SNP names when named is absent
    std::optional<std::filesystem::path> ystr; ///< gathered and listed, not read by the check
    std::optional<QString> kit;

    /// The paths that are present, in field order (named ... ystr); the kit is not one of them.
    std::vector<std::filesystem::path> all() const;

    bool operator==(const BigYDatasetFiles&) const = default;

    /// The dataset that selected belongs to among the data folder's files (which contain it): the Y-related
    /// files of its owner and kit, each in its role. nullopt for a file that is not Y-related, for a file
    /// without kit number in a folder that mixes kits, and when fewer than two roles are filled. Reads only
    /// the summaries; touches no file.
    static std::optional<BigYDatasetFiles> collect(const DNAFileSummary& selected,
                                                   const std::vector<DNAFileSummary>& files);

    /// Whether a file takes part in a dataset at all: a Big Y product, a Y-DNA file or a BED file of regions.
    static bool isYRelated(const DNAFileSummary& file);
};

/// What the VCF and the BED say about one listed variant. Raw values are stored and compared.
enum class Verdict {
    confirmed = 0, ///< PASS, complete, one allele, the listed derived allele, 10 reads or more, in the regions
    weak = 1, ///< the VCF holds the position, but not as a confirmed derived call
    outsideRegions = 2, ///< the BED does not cover the position
    notInVCF = 3, ///< the VCF has no record of chromosome Y at the position
    contradicted = 4, ///< a PASS, complete call of the allele that is not the derived one
    unchecked = 5, ///< no VCF belongs to the dataset
};

constexpr std::array<Verdict, 6> allVerdicts{Verdict::confirmed, Verdict::weak,         Verdict::outsideRegions,
                                             Verdict::notInVCF,  Verdict::contradicted, Verdict::unchecked};

int rawValue(Verdict verdict);
/// The localisation key of a verdict's name: "verdict.confirmed", "verdict.weak", "verdict.outside",
/// "verdict.notInVCF", "verdict.contradicted", "verdict.unchecked". Screen and paper show the same words.
const char* verdictKey(Verdict verdict);
/// The verdict of a raw value 0 to 5; nullopt for any other.
std::optional<Verdict> verdictFromRaw(std::int64_t raw);

/// Why a confirmed call should still be read with care.
enum class ReadCaution {
    lowMappingQuality, ///< the reads map with low quality
    manyUnmappable, ///< a large share of the reads has mapping quality 0
    mixedReads, ///< a notable share of the reads shows the other allele
    excessDepth, ///< far more reads than usual
};

/// The case name: "lowMappingQuality", "manyUnmappable", "mixedReads", "excessDepth".
QString rawValue(ReadCaution caution);
/// The caution whose case name is exactly raw (case-sensitive); nullopt for any other text.
std::optional<ReadCaution> readCautionFromRaw(const QString& raw);

struct VariantCheck {
    std::optional<QString> name; ///< the SNP name; absent for a private variant
    std::int64_t position = 0; ///< 1-based on chromosome Y
    QString ancestral; ///< as written in the list; empty when it has none
    QString derived; ///< as written in the list; empty when it has none
    std::optional<bool> inRegions; ///< absent when no BED was read
    std::optional<VCFSite> site; ///< the VCF record of chromosome Y at the position
    Verdict verdict = Verdict::unchecked;
    std::optional<ReadCaution> caution; ///< only with confirmed
    std::optional<bool> onTree; ///< named variants: the list's flag; private variants: absent

    /// Whether the listed derived allele is the site's reference base (common on Y, whose reference
    /// carries many derived alleles): then a call of allele 0 is the derived call.
    bool derivedIsReference() const;

    bool operator==(const VariantCheck&) const = default;
};

/// Whether a check is confirmed without a read caution. A confirmed call with a caution passed the filter
/// in a region that is hard to read: the explanation calls it doubtful, and every table and count says
/// the same.
bool isClearlyConfirmed(const VariantCheck& check);
/// The localisation key under which a check's verdict is shown: verdictKey of its verdict, and
/// "verdict.doubtful" for a confirmed call with a read caution.
const char* verdictKey(const VariantCheck& check);

/// One row of a Big Y match list.
struct BigYMatch {
    std::int64_t id = 0; ///< 0-based index among the data rows; skipped rows keep their index
    QString name; ///< empty when the row only has a haplogroup
    QString haplogroup;
    QString matchDate; ///< as written
    QStringList nonMatching; ///< the variants in which the person and the match differ
    /// Whether the list has a column of non-matching variants at all. Without one, nonMatching is empty
    /// because nobody said, not because the two men do not differ.
    bool nonMatchingListed = false;
    std::optional<std::int64_t> y37; ///< Y-STR genetic distances
    std::optional<std::int64_t> y67;
    std::optional<std::int64_t> y111;
    std::optional<std::int64_t> strDifference; ///< differing Big Y STRs
    std::optional<std::int64_t> strCompared; ///< Big Y STRs compared
    QString ancestor; ///< earliest known paternal ancestor, as written

    bool operator==(const BigYMatch&) const = default;
};

/// Everything one check found. Counts are 0 and optionals absent where the file they come from is missing.
struct BigYReport {
    BigYDatasetFiles files; ///< the dataset exactly as the check received it
    std::optional<std::int64_t> regionCount; ///< merged BED intervals over all chromosomes
    std::optional<std::int64_t> callableBases; ///< bases of those intervals
    std::int64_t vcfSites = 0; ///< VCF data lines on chromosome Y, whatever their filter
    std::int64_t vcfPass = 0; ///< of these, FILTER exactly "PASS"
    std::int64_t vcfDerivedPass = 0; ///< PASS, complete, one allele index, and that index is 1 or more
    std::int64_t vcfHeterozygousPass = 0; ///< PASS with two or more distinct called indices
    std::optional<std::int64_t> medianDepthDerived; ///< median DP of the derived PASS lines with a DP
    std::optional<std::int64_t> chrYReads; ///< mapped reads on Y, from the index
    std::optional<std::int64_t> totalMappedReads; ///< mapped reads on all references, from the index
    /// Why the read counts are absent although the dataset has an index or a BAM: the index of another
    /// BAM, a missing BAM, an unreadable index or header, or the two disagreeing.
    std::optional<QString> readCountsError;
    std::vector<VariantCheck> privateChecks; ///< one per accepted row of the private-variants list
    std::int64_t namedTotal = 0; ///< accepted rows of the named-variants list
    std::int64_t namedOnTree = 0; ///< of these, flagged as on the tree
    std::vector<VariantCheck> namedChecks; ///< one per accepted row of the named-variants list
    std::optional<YHaplogroupResult> haplogroup;
    std::map<QString, std::int64_t> matchHaplogroups; ///< haplogroup text to the rows that carry it
    std::int64_t matchCount = 0; ///< match rows long enough to reach the haplogroup column
    std::vector<BigYMatch> matches; ///< accepted rows of the match list, in file order
    /// The description of the failure when the dataset has a match list that cannot be read; the match
    /// figures are then empty because nothing could be read, not because there are no matches.
    std::optional<QString> matchListError;
    std::optional<IntervalSet> regions; ///< the BED intervals
    /// The file names of the dataset's files that end in a record cut short, which their readers left out
    /// (seemsCutOff), in the order of BigYDatasetFiles::all.
    std::vector<QString> cutOffFiles;

    /// The checks of list with the given verdict (callers pass namedChecks or privateChecks).
    static std::int64_t count(const std::vector<VariantCheck>& list, Verdict verdict);

    /// matchHaplogroups as (haplogroup, count) pairs, the largest count first; equal counts in text order.
    std::vector<std::pair<QString, std::int64_t>> matchHaplogroupsByCount() const;
};

} // namespace sorvid
