#pragma once
// The check of one Big Y dataset: the named and private variant lists are held against the man's own VCF
// and BED, the VCF's Y records are counted, the read counts come from the BAM index, the haplogroup from the
// named variants and the matches from the match list. One run reads every file it needs once and returns
// one BigYReport; it keeps nothing afterwards.
//
// The VCF is streamed once; only the records at listed positions are kept and the depths of derived calls
// are tallied by value, so memory follows the lists, not the VCF. The BAM itself is never read beyond its
// header. Cancellation is observed while the VCF is streamed.

#include "engine/bigy/BigYReport.h"
#include "platform/tasks/Cancellation.h"

#include <QString>
#include <QStringList>

#include <map>

namespace sorvid::BigYDatasetChecker {

/// Progress after the lists, after the BED, after the VCF (0.2 + 0.6 of the VCF's bytes before it), after
/// the median, after the read counts, and at the end.
constexpr double progressLists = 0.1;
constexpr double progressBED = 0.2;
constexpr double progressVCFShare = 0.6;
constexpr double progressVCFDone = 0.85;
constexpr double progressReads = 0.95;

/// Runs the check. progress may be called from the running thread. Throws the read error of a variant
/// list, of the BED or of the VCF (FileStreamingError::cancelled when the job is cancelled meanwhile); every
/// other file that cannot be read leaves its figures absent, with the reason in the report.
BigYReport run(const BigYDatasetFiles& files, const ProgressFn& progress = noProgress);

/// Column name to position in header (fields lower-cased and trimmed): the wanted names that occur, or,
/// when none occurs, wanted itself with its default positions.
std::map<QString, qsizetype> columns(const QStringList& header, const std::map<QString, qsizetype>& wanted);

/// The median of a tally of values (value to how often it occurs): the element at index count / 2 of the
/// sorted values, the upper of the two middle ones for an even count; nullopt for an empty tally.
std::optional<std::int64_t> medianOfTally(const std::map<std::int64_t, std::int64_t>& tally);

} // namespace sorvid::BigYDatasetChecker
