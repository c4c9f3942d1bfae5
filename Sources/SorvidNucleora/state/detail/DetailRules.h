#pragma once
// The rules of the detail pane that need no window: filtering and paging of variant records, the
// explanation topic of a file, the source build of a lift-over, the texts of figures, and a file's name,
// folder and size as the detail pane and the file list show them. The views call them; the tests call
// them directly.
//
// Pages are 1-based. Record indices are rows of the VariantList (row i has id i).

#include "engine/coordinates/GenomeBuild.h"
#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"
#include "engine/intake/GuideTopic.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvid::DetailRules {

/// Rows per page of the variant browser.
constexpr int pageSize = 100;

/// The chromosome filter value that lets every record pass.
inline const QString allChromosomes = QStringLiteral("ALL");

struct PageWindow {
    int pageCount = 1;
    int pageShown = 1;
    std::size_t first = 0; ///< index into the filtered list
    std::size_t end = 0; ///< excluded
};

/// The page shown for a stored page: the stored page held between 1 and the page count.
PageWindow pageWindow(std::size_t count, int storedPage, int rowsPerPage = pageSize);

/// The stored page after a press of "previous" or "next". Both step from the page shown, so that a
/// stored page beyond the last one (left by a narrower search) never makes a press seem dead.
int previousPage(const PageWindow& window);
int nextPage(const PageWindow& window);

/// The search as the browser compares it: full Unicode lower case, not trimmed.
struct VariantQuery {
    QString chromosome = allChromosomes; ///< "ALL" (exactly) or a name compared without regard to case
    QString search; ///< as typed
};

/// Rows of records that pass the chromosome filter and the search, in record order. A record passes the
/// search when the lower-cased text occurs in its lower-cased name or genotype or in the decimal text of
/// its position. shouldStop is polled now and then; when it returns true the result is incomplete and
/// must be thrown away.
std::vector<std::uint32_t> filterVariants(const VariantList& records, const VariantQuery& query,
                                          const std::function<bool()>& shouldStop = {});

/// Colour class of a genotype badge.
enum class GenotypeTone { noCall, reference, variant };
GenotypeTone genotypeTone(bool isNoCall, std::string_view genotype, std::string_view reference);

/// The topic of the field explanations of a file: by extension first, then by kind.
enum class ExplanationTopic { vcf, bam, bed, fasta, yDnaVariants, yMatches, autosomal, generic };
ExplanationTopic explanationTopic(const DNAFileSummary& file);
/// The title key of a topic.
QString explanationTitleKey(ExplanationTopic topic);
/// Heading and text keys of a topic, in display order; the generic text is the file's explanationKey.
std::vector<std::pair<QString, QString>> explanationKeys(ExplanationTopic topic, const QString& explanationKey);

/// The lower-cased path extension of a file, without the dot.
QString lowerExtension(const std::filesystem::path& url);

/// A file's name below the data folder: the folder it was found in, "/" and its name ("Anna/2023/kit.csv"),
/// or the name alone for a file at the top.
QString relativeName(const DNAFileSummary& file);
/// Where a file was found below the data folder: its folder, else its owner.
QString folderOrOwner(const DNAFileSummary& file);

/// The build label for a lift-over: the provenance's, else the one the file itself names.
std::optional<QString> liftLabel(const DNAFileSummary& file, const LoadedContent* content);

/// The glossary terms of the strip below the summary of a loaded file of topic, in the order shown.
QStringList glossaryTerms(GuideTopic topic);

/// The build that positions labelled so are read in, for a lift-over. "37" or "19" give GRCh37, "38" gives
/// GRCh38, any other label GRCh37, except labels of assemblies that neither chain describes (Build 36,
/// hg18, T2T-CHM13): they give none, so that no position is shown in the wrong coordinates.
std::optional<GenomeBuild> liftSourceBuild(const QString& label);

/// Mitochondrial positions are counted on the rCRS in both builds; a chain would shift them.
bool isMitochondrial(std::string_view chromosome);

/// A position in the other build, as a lift-over gives it.
struct LiftedPosition {
    QString chromosome;
    std::int64_t position = 0; ///< 1-based
};
/// Lifts a 1-based position from a build to the other one; nullopt when it cannot.
using Lifter =
    std::function<std::optional<LiftedPosition>(const QString& chromosome, std::int64_t position, GenomeBuild source)>;

/// A record's position in the other build, ready to be put into the translated line: the label of the
/// target build and "<chr>:<position>".
/// A lifted position; written for people only when it is shown, so that it follows the language.
struct LiftedLine {
    QString targetBuild;
    QString chromosome;
    std::int64_t position = 0; // 1-based
    bool operator==(const LiftedLine&) const = default;
};

/// The lifted position of a record, or nullopt: no label, a position below 1, a mitochondrial record, a
/// label of another assembly, no lifter or no lift. Safe off the main thread (it may read a chain file).
std::optional<LiftedLine> liftedLine(const QString& chromosome, std::int64_t position,
                                     const std::optional<QString>& label, const Lifter& lifter);

/// "Position in <build>: <chr>:<position>" in the current language, the position grouped as it groups digits.
QString liftedLineText(const LiftedLine& line);

/// liftedLine, written as liftedLineText writes it.
std::optional<QString> liftedPositionText(const QString& chromosome, std::int64_t position,
                                          const std::optional<QString>& label, const Lifter& lifter);

/// Loading progress as a whole percent, truncated: 0.999 gives "99 %".
QString percentText(double progress);
/// "1234 (1.7 %)": a count and a rate from 0 to 1 with one decimal, always with a point.
QString noCallText(std::int64_t count, double rate);
/// A size in decimal units (1 KB = 1,000 bytes), with the decimal separator and the unit names of the
/// language (French writes octets: "1,0 Mo").
QString fileSizeText(std::int64_t bytes, const QString& languageCode);
/// fileSizeText in the current language.
QString fileSizeText(std::int64_t bytes);
/// A text of sizes written in English units ("≈ 130 MB → 10 MB") with the unit names of the language.
QString sizeUnitsText(const QString& text, const QString& languageCode);

/// The text key of a lineage hint that a reader writes as a fixed English text (VCF, FASTA, BAM), so that
/// the summary shows it in the current language; nullopt for any other hint (a chip file's own haplogroup).
std::optional<std::string> lineageHintKey(const QString& hint);

/// The analysis cards that the pane places for a file, decided on the file alone (loaded or not).
struct FileCards {
    bool mtHaplogroup = false; ///< an mtDNA sequence
    bool yHaplogroup = false; ///< a Y-SNP result list
    bool ystr = false; ///< a Y-STR table
    bool chipHaplogroups = false; ///< autosomal chip raw data in a delimited layout (not VCF)
    bool ancestry = false; ///< chip raw data, right after the chip card; a genome VCF gets neither
    /// A file that may belong to a Big Y download (Y-DNA, regions or a Big Y product); the card itself decides
    /// from the folder's list whether it shows a dataset, a hint or nothing.
    bool bigYDataset = false;

    bool operator==(const FileCards&) const = default;
};
FileCards fileCards(const DNAFileSummary& file);

/// Autosomal chip raw data in one of the delimited layouts of the chip vendors: autosomal, and no VCF (a
/// genome VCF is autosomal too).
bool isChipRawData(const DNAFileSummary& file);

} // namespace sorvid::DetailRules
