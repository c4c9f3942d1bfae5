#pragma once
// VCFParser reads a VCF (4.x text) into variant records: one record per usable data line, with the first
// sample's call spelled out in alleles ("0/1 (A/G)"). Positions are 1-based as in the file; chromosome
// names stay as written (trimmed). INFO and FORMAT data are not kept: details() splits a re-read line.

#include "engine/foundation/ContentReader.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvid {

class VCFParser : public DNAContentReader {
public:
    /// largestBytes bounds the memory the variant records of one file keep (see largestVariantBytes).
    explicit VCFParser(std::size_t largestBytes = largestVariantBytes)
        : m_largestBytes(largestBytes)
    {
    }

    LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override;

    struct Details {
        std::vector<std::pair<QString, QString>> info; ///< INFO entries in line order; a flag has the value "✓"
        std::vector<std::pair<QString, QString>> format; ///< FORMAT keys paired with the first sample's values
    };

    /// Splits one raw data line for the variant inspector; a line of fewer than 8 columns gives nothing.
    static Details details(const QString& line);

    /// The GT value spelled in alleles: 0 is REF, n the n-th ALT allele (1-based), "." "?", an index
    /// beyond ALT "ALT#n"; a phased call joins with "|" and ends in " [phased]". Writes into out, in time
    /// linear in the texts. False, with out empty, when the call has more than 64 pieces or its spelling
    /// would be longer than limit bytes; the length is added up before anything is written.
    static bool decodeGenotype(std::string_view gt, std::string_view ref, std::string_view alt, std::string& out,
                               std::size_t limit = SIZE_MAX);

private:
    std::size_t m_largestBytes;
};

} // namespace sorvid
