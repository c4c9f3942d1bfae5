#pragma once
// The values of a comparison of 2 to 12 people at once: who took part, each pair's comparison and the
// triangulated segments of every trio. Positions are GRCh37, 1-based, both ends included; indexes point
// into the participants in the order they were given. Plain values.

#include "engine/comparison/AutosomalComparison.h"
#include "engine/coordinates/GenomeBuild.h"
#include "engine/foundation/DataFolderModel.h"
#include "platform/tasks/Error.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvid {

/// One person's raw-data file and the build its positions are read in.
struct MultiParticipant {
    DNAFileSummary file;
    GenomeBuild build = GenomeBuild::grch37;

    const std::filesystem::path& id() const { return file.id; }
    bool operator==(const MultiParticipant&) const = default;
};

/// The name a person goes by: the file's owner, or the file's name when the owner is empty.
QString personName(const DNAFileSummary& file);

/// "GRCh37 (hg19)" or "GRCh38 (hg38)", the label of the build a participant was read in.
QString buildLabel(GenomeBuild build);

/// Where a run stands: a share of the whole run, the translation key of its step and a detail (the person
/// being read, or "k / n" of the step).
struct MultiProgress {
    double fraction = 0;
    std::string key;
    QString detail;

    bool operator==(const MultiProgress&) const = default;
};

struct MultiPair {
    std::int64_t a = 0;
    std::int64_t b = 0; ///< always greater than a
    AutosomalComparison comparison;

    /// "a-b", for example "0-2".
    QString identity() const;
};

struct TriangulatedSegment {
    std::int64_t a = 0;
    std::int64_t b = 0; ///< greater than a
    std::int64_t c = 0; ///< greater than b
    IBDSegment segment; ///< snps counts the markers tested in all three

    /// "a-b-c-chromosome-start-end".
    QString identity() const;
};

struct MultiComparisonResult {
    std::vector<MultiParticipant> participants;
    /// Per participant: the markers left after bringing it to GRCh37 autosomes.
    std::vector<std::int64_t> retainedMarkers;
    /// (0,1), (0,2) … (n-2,n-1).
    std::vector<MultiPair> pairs;
    /// Trio by trio in the order (0,1,2), (0,1,3) …; within a trio by chromosome and position.
    std::vector<TriangulatedSegment> triangulations;
};

/// A failure of a multi-person run, with the translation key that names it and a detail (a file name).
/// Its description is the key's text in the language of the moment, and the detail on a line of its own.
class MultiComparisonError : public Error {
public:
    MultiComparisonError(std::string key, QString detail = {});
    const std::string& key() const { return m_key; }
    const QString& detail() const { return m_detail; }

private:
    std::string m_key;
    QString m_detail;
};

} // namespace sorvid
