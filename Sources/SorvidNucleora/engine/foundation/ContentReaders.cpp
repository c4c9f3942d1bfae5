#include "engine/foundation/ContentReaders.h"

#include "engine/foundation/BEDParser.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "engine/foundation/FASTAParser.h"
#include "engine/foundation/VCFParser.h"

namespace sorvid {

const DNAContentReader& contentReaderFor(const std::filesystem::path& file)
{
    static const CSVGenotypeParser chip;
    static const VCFParser vcf;
    static const FASTAParser fasta;
    static const BEDParser bed;
    const std::string ext = lowerExtension(file);
    if (ext == "vcf")
        return vcf;
    if (ext == "fasta" || ext == "fa" || ext == "fas" || ext == "fna")
        return fasta;
    if (ext == "bed")
        return bed;
    // bam and bai go to the BAM reader once it exists; until then they fall through to the chip reader.
    return chip;
}

} // namespace sorvid
