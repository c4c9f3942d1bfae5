#pragma once
// CSVGenotypeParser reads chip raw data (23andMe, AncestryDNA, MyHeritage, FamilyTreeDNA layouts) and other
// delimited tables into variants or a generic table.

#include "engine/foundation/ContentReader.h"

#include <QString>

#include <optional>

namespace sorvid {

class CSVGenotypeParser : public DNAContentReader {
public:
    LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override;

    /// The one rule that recognises the header line of a chip raw-data file: the line, or nullopt.
    static std::optional<QString> headerCandidate(const QString& line);
};

} // namespace sorvid
