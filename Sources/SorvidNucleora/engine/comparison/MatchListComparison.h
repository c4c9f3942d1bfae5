#pragma once
// MatchListComparison: two Big Y match lists of one man compared by match name, for what changed between
// two downloads: the matches new in list B, those no longer in it, and those in both. Names are compared
// exactly as read, letter case and inner blanks included. Stateless; runs on the caller's job.

#include "platform/tasks/Cancellation.h"

#include <QString>
#include <QUuid>

#include <filesystem>
#include <vector>

namespace sorvid {

struct MatchListComparison {
    /// One row of a match list; texts as read, empty when the list has no such column or the row ends
    /// before it.
    struct Match {
        QUuid id; ///< new for every row read
        QString name; ///< never empty
        QString haplogroup;
        QString distance; ///< from the longest-panel genetic distance column the list has
        QString ancestor; ///< the paternal ancestor as the list gives it

        bool operator==(const Match&) const = default;
    };

    std::vector<Match> common; ///< rows of B whose name is in A, in B's order, with B's values
    std::vector<Match> onlyA; ///< rows of A whose name is not in B, in A's order
    std::vector<Match> onlyB; ///< rows of B whose name is not in A, in B's order

    bool operator==(const MatchListComparison&) const = default;
};

namespace ComparisonEngine {

/// The rows of a match list in file order. The name comes from "full_name", else "name"; the distance from
/// "y111_genetic_distance", else "y67_...", else "y37_..."; header cells in any letter case. Rows without
/// a name are skipped; a list without a name column gives none. Throws what the simple CSV reader throws.
std::vector<MatchListComparison::Match> matches(const std::filesystem::path& file);

/// Reads A, then B, reports 1.0 and compares them. A name in several rows of one list gives one entry per
/// row. Errors of the reader pass on; nothing of B is read after A failed.
MatchListComparison compareMatches(const std::filesystem::path& a, const std::filesystem::path& b,
                                   const ProgressFn& progress);

} // namespace ComparisonEngine

} // namespace sorvid
