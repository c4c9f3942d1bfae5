#pragma once
// The plain-language explanation of a Big Y report: where the man stands on the Y tree, how well his test
// was read, which variants are his alone, what his closest match means and how old the connection to that
// match may be. The same sections serve the screen and the printed report, so every word comes through the
// translator the caller passes (a localisation key to its text); the language that translator writes in picks
// the singular or plural wording of a counted text. Pure functions of their arguments.

#include "engine/bigy/BigYReport.h"
#include "engine/content/Localization.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace sorvid {

/// A localisation key to the text shown.
using Translator = std::function<QString(const char* key)>;

struct BigYExplanationSection {
    QString id; ///< "where", "quality", "private", "match" or "age"
    QString title;
    QStringList paragraphs;
    QStringList tableHeaders; ///< empty when the section has no table
    std::vector<QStringList> tableRows; ///< one cell per heading; empty: no table
    QStringList closing; ///< lines after the table
    QString source; ///< where the statements come from; empty: no source line

    /// The table's columns that take the room a table has to spare, in order: those holding a sentence
    /// (a cell longer than 24 characters), so that their texts wrap there rather than squeeze the columns of
    /// short values; without such a column the last one. Empty without a table.
    std::vector<int> wideColumns() const;

    bool operator==(const BigYExplanationSection&) const = default;
};

/// One variant in which the closest match differs from the man.
struct BigYNonMatching {
    enum class Side {
        mine, ///< one of his named variants
        minePrivate, ///< one of his private variants
        other, ///< he does not carry it, so it is most likely the match's
        unreadable, ///< a position outside the regions his test read reliably
    };

    std::ptrdiff_t id = 0; ///< index of the label in the match's list
    QString label; ///< the entry as listed: a name or a position
    Side side = Side::other;
    std::optional<VariantCheck> check; ///< his own check of that variant

    bool operator==(const BigYNonMatching&) const = default;
};

namespace BigYExplainer {

/// Private variants shown in the table; the summary still counts all of them.
constexpr std::size_t privateTableRows = 100;
/// Callable bases below this are called fewer than usual.
constexpr std::int64_t usualCallableBases = 12'000'000;
/// A median depth below this is called low.
constexpr std::int64_t solidMedianDepth = 15;
/// Years per SNP without a usable callable length, and the rate per base and year otherwise.
constexpr double defaultYearsPerSNP = 83.0;
constexpr double mutationRatePerBaseYear = 8.21e-10;
constexpr std::int64_t minimumCallableForRate = 1'000'001;
/// Up to this many differences the estimate is called rough.
constexpr std::int64_t fewDifferences = 5;
/// Birth years outside this range give no calendar line.
constexpr int earliestBirthYear = 1801;
constexpr int latestBirthYear = 2099;

/// Two to five sections: "where" and "quality" always, "private" with a private-variants file, "match"
/// with a match list, "age" after a match section that found a match with listed differences.
std::vector<BigYExplanationSection> sections(const BigYReport& report, std::optional<int> birthYear, bool showNames,
                                             const Translator& t, AppLanguage language);

/// The key of the sentence about named variants: total found, onTree of them placed on the tree. The
/// plural sentence names both counts and the rest; one variant, none or all on the tree, a single one on
/// the tree or a single one left each have their own wording. Meaningful for total >= 1.
const char* namedVariantsKey(std::int64_t total, std::int64_t onTree);

/// The match with the fewest non-matching variants, the earliest on a tie; nullopt without matches.
std::optional<BigYMatch> closestMatch(const BigYReport& report);

/// The match's non-matching variants in list order, each assigned to a side by the man's own checks.
std::vector<BigYNonMatching> classify(const BigYMatch& match, const BigYReport& report);

/// The cautious number of differences: every "other" item, and every "mine" item whose check is
/// confirmed without caution.
std::int64_t reliableCount(const std::vector<BigYNonMatching>& items);

/// The reads cell of a check: "–" without a VCF record, the depth with fewer than two allele depths,
/// otherwise the reads that show the derived allele out of all reads.
QString readsText(const VariantCheck& check, const Translator& t);

/// The assessment of a check by verdict and caution.
QString assessment(const VariantCheck& check, const Translator& t);

/// The callable length in millions of bases as people read it: two decimals and the decimal mark of the
/// language ("0,05" in German for 50,000 bases, "11.95" in English for 11,949,000). The explanation, the
/// figures of the report view and the printed report all write it so, the figures followed by " Mb".
QString callableMillions(std::int64_t bases, AppLanguage language);
/// Years per SNP for a callable length (defaultYearsPerSNP when it is absent or too small).
double yearsPerSNP(std::optional<std::int64_t> callableBases);

} // namespace BigYExplainer

} // namespace sorvid
