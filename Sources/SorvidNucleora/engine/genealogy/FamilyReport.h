#pragma once
// FamilyReport: the readable summary about one person of the data folder (one first folder below it, its
// name the owner) that a family passes on: the person's tests, the maternal and paternal haplogroups, the
// estimated relationship to every other person with autosomal data, the tests that would help next, a
// plain-language background for each kind of test, and a privacy note. No raw data and no medical
// statements.
//
// gather works the facts out (on a background job: it reads the files), html lays them out as one
// self-contained document, and ReportPDF prints that. An analysis that fails never stops the report: it
// leaves its part empty, and the failure is kept in the Content, printed where the result would stand and
// named to the user after the file is written. A person is never silently left out.

#include "engine/content/Localization.h"
#include "engine/foundation/DataFolderModel.h"
#include "engine/genealogy/GedcomTree.h"
#include "engine/haplogroups/MtHaplogroupClassifier.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sorvid::FamilyReport {

/// One other person compared with the report's person.
struct Relationship {
    QString other; ///< the other person's owner name
    QString key; ///< the relationship localisation key of the comparison, "rel.secondCousin"
    double cM = 0; ///< total centiMorgans of the half-identical segments

    bool operator==(const Relationship&) const = default;
};

/// An analysis that was tried and failed.
struct Failure {
    enum class Part { maternal, paternal, yTree, relative };
    Part part = Part::maternal;
    QString subject; ///< the file read (maternal, paternal), the tree, or the other person's owner name
    QString description; ///< the engine's own description of the failure

    bool operator==(const Failure&) const = default;
};

/// Why a chip file that holds Y markers gives no Y placement, as its chip haplogroup card says it.
enum class ChipYGap {
    none, ///< a placement, no Y markers, or an analysis that stopped early
    build38, ///< the file uses GRCh38, whose Y positions the position list cannot name
    needPositions, ///< the Y-SNP position list is not installed
    unreliable, ///< no placement passed the card's acceptance rule
};

/// The rough placements from the Y and mt markers of one of the person's chip files, as the chip haplogroup
/// card of that file shows them.
struct ChipPlacement {
    QString file; ///< the chip file's name
    std::optional<MtHaplogroupResult> mt;
    std::optional<YHaplogroupResult> y; ///< only a placement the card accepts
    ChipYGap yGap = ChipYGap::none; ///< without y: why the file's Y markers place no one
    std::int64_t yDerivedCount = 0; ///< distinct named Y-SNPs called derived, for ChipYGap::unreliable
};

struct Content {
    std::optional<MtHaplogroupResult> mtHaplogroup;
    std::optional<YHaplogroupResult> yHaplogroup;
    std::vector<Relationship> relationships; ///< in owner-name order
    std::vector<Failure> failures; ///< in the order the analyses ran
    /// Stands for a haplogroup that neither a sequence nor a Y list gave; added by the caller's gathering,
    /// which knows the chip card's rules.
    std::optional<ChipPlacement> chip;
};

/// The facts of owner's report from the whole file list: the first own mtDNA sequence classified, the
/// first own Y named-variants list placed on the installed Y tree (else the backbone), and the person's
/// autosomal file compared with that of every other owner: the first chip file, else the first genome
/// VCF (TreeCheck::autosomalFile). Owner names sort in code-point order of their canonical form (Bert,
/// Carl, anna). Never throws but for a cancelled job.
Content gather(const QString& owner, const std::vector<DNAFileSummary>& files);

/// The own file gather reads for the paternal haplogroup: yDNA, a csv, tsv or txt extension, and "named",
/// "snp_results" or "y-snp" in the name or product; a name with "named" comes first. nullopt without one.
std::optional<DNAFileSummary> paternalSource(const QString& owner, const std::vector<DNAFileSummary>& files);

/// What the report says of its person, from the person's profile.
struct Person {
    QString displayName;
    PersonSex sex = PersonSex::unknown;
    QString relation; ///< free text; empty when not given
    QString birthYear; ///< as typed; empty when not given
};

/// What the layout asks of the person profiles: the display name of any owner, and the localisation
/// keys of the tests that would help owner next.
struct People {
    std::function<QString(const QString& owner)> displayName;
    QStringList suggestions;
};

/// The document of owner's report in language. Every looked-up text and data value is escaped. A value
/// that is missing (a test's provider or date, the shared total of two files that share too few markers
/// to measure one) shows as "—"; the creation date is written as the system's locale writes dates.
QString html(const QString& owner, const Person& person, const std::vector<DNAFileSummary>& files,
             const Content& content, const People& people, AppLanguage language);

/// "DNA-" followed by the owner name with every space replaced by "_", and ".pdf".
QString suggestedFileName(const QString& owner);

/// The lines that name the failures of a written report, one a failure, in language; empty without any.
QStringList failureLines(const Content& content, AppLanguage language);

/// The owner name with its first letter upper-cased: the display name of a person without a profile.
QString defaultDisplayName(const QString& owner);

} // namespace sorvid::FamilyReport
