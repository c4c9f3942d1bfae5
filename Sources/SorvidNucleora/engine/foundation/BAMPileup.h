#pragma once
// The pile-up at one genome position of a BAM file: which bases its reads show there, per strand, how many
// reads were set aside and why, and up to 300 reads drawn across a 61-base window. Only the BAI chunks that
// can hold reads over the window are read. Positions are 1-based; the window's columns are 0-based offsets
// from windowStart.

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorvid {

/// One pile-up as a window asks for it.
struct PileupRequest {
    std::filesystem::path bam;
    QString chromosome; ///< as the calling view has it: chr1, 1, chrM, MT
    std::int64_t position = 0; ///< 1-based
    std::optional<QString> expectedDerived; ///< carried for the window, unused by the engine

    bool operator==(const PileupRequest&) const = default;
    /// path#chromosome#position: requests that differ only in expectedDerived share it.
    QString id() const;
};

struct PileupRead {
    std::int64_t id = 0; ///< number in reading order, from 0
    QString name;
    bool reverse = false;
    int mapq = 0;
    QString window; ///< one character per window column: base, "-" for a deletion, blank where not aligned
    std::optional<char> baseAtTarget; ///< "-" for a deletion; absent when the read does not cover it

    bool operator==(const PileupRead&) const = default;
};

struct PileupResult {
    QString chromosome; ///< as requested
    std::int64_t position = 0; ///< as requested, 1-based
    std::int64_t windowStart = 0; ///< 1-based position of column 0
    std::map<char, std::int64_t> counts;
    std::map<char, std::int64_t> forward;
    std::map<char, std::int64_t> reverse;
    std::vector<PileupRead> reads; ///< at most BAMPileup::maximumRows, covering reads first
    std::int64_t skippedDuplicates = 0;
    std::int64_t lowMappingQuality = 0;
    std::int64_t lowBaseQuality = 0;
    std::int64_t overlappingMates = 0;

    std::int64_t depth() const;
};

namespace BAMPileup {

/// The 4-bit base codes of BAM, 0 to 15.
inline constexpr char seqAlphabet[] = "=ACMGRSVTWYHKDBN";

constexpr int minimumMappingQuality = 20;
constexpr int minimumBaseQuality = 20;
constexpr std::size_t maximumRows = 300;
/// Columns on each side of the target.
constexpr std::int64_t windowFlank = 30;
/// The positions the BAI binning scheme can address.
constexpr std::int64_t maximumPosition = std::int64_t(1) << 29;

/// Throws FileStreamingError::invalidFormat "Ungültige Position <n>." outside 1 to 2^29, "Chromosom <as
/// requested> ist nicht in der BAM-Datei.", "Für die BAM-Datei fehlt der .bai-Index.", "Der .bai-Index
/// passt nicht zur BAM-Datei." when it lists another number of references; the errors of the header
/// and index readers; for damaged data inside the chunks read (a cut or damaged block, a record length
/// or record that cannot be) the errors of BGZFStream and Accumulator; and "BAM-Datei kürzer als vom
/// .bai-Index angegeben." when the file ends at a block boundary before a chunk does. Never returns
/// partial counts.
/// blocksRead, when given, receives the number of BGZF blocks inflated for the records.
PileupResult pileup(const std::filesystem::path& bam, const QString& chromosome, std::int64_t position,
                    std::int64_t* blocksRead = nullptr);

class Accumulator {
public:
    /// reference: index into the header's references; position 1-based.
    Accumulator(std::int64_t reference, const QString& chromosome, std::int64_t position);

    /// One alignment record without its 4-byte length. false once the records have left the window
    /// (another reference, or a start at or behind its end). Throws FileStreamingError::invalidFormat
    /// "Ungültiger BAM-Datensatz." for a record shorter than its declared parts.
    bool add(std::span<const unsigned char> record);

    PileupResult result() const;

    std::int64_t beg() const { return m_beg; } ///< 0-based window start, included
    std::int64_t end() const { return m_end; } ///< 0-based window end, excluded

private:
    std::int64_t m_reference;
    QString m_chromosome;
    std::int64_t m_position;
    std::int64_t m_p0;
    std::int64_t m_beg;
    std::int64_t m_end;
    std::map<char, std::int64_t> m_counts, m_fwd, m_rev;
    std::vector<PileupRead> m_reads;
    std::int64_t m_duplicates = 0, m_lowMappingQuality = 0, m_lowBaseQuality = 0, m_overlappingMates = 0;
    std::unordered_set<std::string> m_seenRecords;
    std::unordered_set<std::string> m_countedFragments;
    std::string m_window; // reused for every read
};

} // namespace BAMPileup

} // namespace sorvid

template <>
struct std::hash<sorvid::PileupRequest> {
    std::size_t operator()(const sorvid::PileupRequest& request) const;
};
