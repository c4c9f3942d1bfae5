#include "engine/foundation/ContentReaders.h"

#include "engine/foundation/BEDParser.h"

namespace sorvid {

const DNAContentReader& contentReaderFor(const std::filesystem::path& file)
{
    static const BEDParser bed;
    const std::string ext = lowerExtension(file);
    if (ext == "bed")
        return bed;
    return bed;
}

} // namespace sorvid
