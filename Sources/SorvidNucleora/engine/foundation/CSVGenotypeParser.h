#pragma once
// CSVGenotypeParser reads chip raw data (the tab files with "#" comments, the allele1/allele2 tables, the
// quoted CSV exports) and other delimited tables. A file whose header names the columns of markers
// becomes variants; any other delimited text becomes a generic table, so that every text file can be shown.
//
// Positions are 1-based, as the chip files write them; 0 when a line gives no readable position. Texts are
// the file's bytes (UTF-8); chromosome names are normalised (upper case, no "CHR", 23/24/25/26/M mapped).

#include "engine/foundation/ContentReader.h"

#include <QString>

#include <optional>
#include <string_view>

namespace sorvid {

class CSVGenotypeParser : public DNAContentReader {
public:
    /// largestBytes bounds the memory the variant records of one file keep (see largestVariantBytes).
    explicit CSVGenotypeParser(std::size_t largestBytes = largestVariantBytes)
        : m_largestBytes(largestBytes)
    {
    }

    LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override;

    /// The one rule that recognises the header line of a chip raw-data file: the header text to parse
    /// (a comment's text after its "#" and blanks, any other line trimmed), or nullopt. A byte-order mark
    /// at the start of the line is not part of it.
    static std::optional<QString> headerCandidate(const QString& line);

    /// The same rule on the bytes of a line; the result points into line.
    static std::optional<std::string_view> headerCandidateBytes(std::string_view line);

    /// The field delimiter that a header line sets for the lines after it: a tab when tabs outnumber both
    /// commas and semicolons, else a semicolon when semicolons outnumber commas, else a comma.
    static char delimiterOf(std::string_view header);

private:
    std::size_t m_largestBytes;
};

} // namespace sorvid
