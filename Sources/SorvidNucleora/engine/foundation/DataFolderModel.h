#pragma once
// The value types that describe the files of the data folder: a file's kind, its summary as the scanner
// makes it, where it comes from, and the folder as a whole. Plain values without input or output.

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvid {

enum class DNAFileKind { autosomal, mitochondrial, yDNA, regions, sequence, unknown };

constexpr std::array<DNAFileKind, 6> allDNAFileKinds{DNAFileKind::autosomal, DNAFileKind::mitochondrial,
                                                     DNAFileKind::yDNA,      DNAFileKind::regions,
                                                     DNAFileKind::sequence,  DNAFileKind::unknown};

/// "autosomal", "mitochondrial", "yDNA", "regions", "sequence", "unknown"; also the stem of keys such as
/// "yDNA.explain".
QString rawValue(DNAFileKind kind);
/// Exactly one of the six raw values, case-sensitive; nullopt for anything else.
std::optional<DNAFileKind> dnaFileKindFromRaw(const QString& raw);

struct ProvenanceEvidence {
    QString key; ///< localisation key beginning with "evidence."
    QString detail; ///< the trace as found, at most 240 characters

    bool operator==(const ProvenanceEvidence&) const = default;
};

struct FileProvenance {
    enum class Confidence { none = 0, low = 1, medium = 2, high = 3 };

    std::optional<QString> provider;
    std::optional<QString> product;
    std::optional<QString> kitNumber;
    std::optional<QString> personName;
    std::optional<QString> sampleID;
    std::optional<QString> createdAt;
    std::optional<QString> referenceBuild;
    std::optional<QString> pipeline;
    std::vector<ProvenanceEvidence> evidence;
    Confidence confidence = Confidence::none;

    static FileProvenance unknown() { return {}; }

    /// Appends the trace unless the same key and (cut) detail is already there; details are cut to their
    /// first 240 characters as people count them.
    void add(const QString& key, const QString& detail);

    /// Raises the confidence to level; it never falls.
    void raise(Confidence level)
    {
        if (level > confidence)
            confidence = level;
    }

    bool operator==(const FileProvenance&) const = default;
};

std::optional<FileProvenance::Confidence> confidenceFromRaw(int raw);

/// The creation date of a file as the provenance card and the family report show it, in the numeric form of
/// the language (languageCode as numericDate takes it) with the file's time of day: the forms with English
/// day and month names ("Mon Jun 19 10:42:07 2023"), ISO ("2023-08-27", "2023-08-04 08:30:00") and the
/// American month first ("07/12/2023 09:15:30 UTC", the twelfth of July) are recognised, so that a German
/// reader sees "12.07.2023" and not a date that reads as the seventh of December; any other text, and a
/// date that is no day of the calendar, is shown as the file gives it.
QString creationDateText(const QString& created, const QString& languageCode);

struct DNAFileSummary {
    std::filesystem::path id; ///< the same as url
    std::filesystem::path url; ///< the file that is read (for an unpacked file, its copy in the cache)
    QString name;
    DNAFileKind kind = DNAFileKind::unknown;
    std::int64_t size = 0;
    std::optional<QDateTime> modifiedAt;
    std::optional<std::int64_t> records; ///< absent until the file is loaded
    QString detail;
    QString explanationKey;
    std::optional<QString> warningKey;
    bool isLoaded = false;
    QString owner; ///< the first folder below the data folder; may be empty
    QString relativeFolder; ///< folders between the data folder and the file, joined with "/"
    FileProvenance provenance;
    bool isPossibleDuplicate = false;
    std::optional<std::filesystem::path> archiveURL;
    /// The file ends in a record cut short, which its reader leaves out (seemsCutOff at the scan, the
    /// summary's warning after a load).
    bool seemsCutOff = false;

    bool operator==(const DNAFileSummary&) const = default;

    /// The short type label of the file table ("atDNA", "Big Y", "Y-STR", ...).
    QString typeCode() const;
    QString providerSortValue() const { return provenance.provider.value_or(QStringLiteral("~")); }
    QDateTime modifiedSortValue() const;
};

struct DNAOverview {
    std::vector<DNAFileSummary> files;
    std::int64_t totalBytes = 0;
    std::map<DNAFileKind, std::int64_t> kindCounts;

    static DNAOverview empty() { return {}; }
    bool operator==(const DNAOverview&) const = default;
};

namespace FileScanner {
/// The only extensions the system lists and reads, compared with the lower-cased extension.
constexpr std::array<std::string_view, 11> supportedExtensions{"csv", "tsv", "txt", "fasta", "fa", "fas",
                                                               "fna", "vcf", "bed", "bam",   "bai"};
bool isSupportedExtension(std::string_view lowerExtension);
} // namespace FileScanner

/// The extension of path without the dot, lower-cased ("Kit.VCF" gives "vcf").
std::string lowerExtension(const std::filesystem::path& path);

} // namespace sorvid

// Every field in declaration order; an optional adds 0 when absent, else 1 and its value. Equal values hash
// equally.
template <>
struct std::hash<sorvid::ProvenanceEvidence> {
    std::size_t operator()(const sorvid::ProvenanceEvidence& evidence) const;
};
template <>
struct std::hash<sorvid::FileProvenance> {
    std::size_t operator()(const sorvid::FileProvenance& provenance) const;
};
template <>
struct std::hash<sorvid::DNAFileSummary> {
    std::size_t operator()(const sorvid::DNAFileSummary& summary) const;
};
