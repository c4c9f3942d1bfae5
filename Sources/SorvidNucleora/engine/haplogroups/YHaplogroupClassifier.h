#pragma once
// YHaplogroupClassifier places a man on a YTree from the SNP names in which he carries the derived allele,
// and reads those names from a Y-SNP result list. Stateless; safe on any thread.

#include "engine/foundation/DataFolderModel.h"
#include "engine/haplogroups/YTree.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>

namespace sorvid {

struct YHaplogroupResult {
    QString haplogroup;
    std::vector<YPathStep> path; ///< root first, ending at the chosen node
    std::int64_t matchedSNPs = 0; ///< derived names found on the path
    std::int64_t derivedCount = 0; ///< size of the derived set passed in
    QString treeSource;
    std::int64_t offPathHits = 0; ///< hits on nodes off the path
    std::optional<std::ptrdiff_t> node;
    std::optional<YAge> formed;
    std::optional<YAge> tmrca;

    /// The text of haplogroup before its first "-" or "(".
    QString mainGroup() const;

    /// Whether the placement was made on the installed YFull tree (the source is exactly yfullTreeSource).
    bool isOnYFullTree() const;

    /// The names of the lineage, root first, as every window and report lists it. On the YFull tree only the
    /// steps that the man's SNPs confirm (hits above 0), since its tens of thousands of branches would bury
    /// his line among ones he was never tested for; on any other tree every step, since a backbone branch
    /// without a listed SNP is still passed.
    QStringList lineage() const;

    bool operator==(const YHaplogroupResult&) const = default;
};

namespace YHaplogroupClassifier {

/// The node whose root path holds the most derived names (deeper, then earlier, on ties). nullopt when the
/// tree is empty, the set is empty or no node holds any name. Names are compared exactly (upper case).
std::optional<YHaplogroupResult> classify(const QSet<QString>& derived, const YTree& tree);

/// SNP name (upper case) to true for derived, false for ancestral, from a CSV result list. Throws what the
/// simple CSV reader throws.
std::map<QString, bool> snpStates(const std::filesystem::path& file);

/// The names that snpStates marks derived.
QSet<QString> derivedSNPNames(const std::filesystem::path& namedVariantsCSV);

/// Whether the file is a Y-SNP result list that the readers above take.
bool isSNPNameList(const DNAFileSummary& file);

} // namespace YHaplogroupClassifier

} // namespace sorvid
