#include "engine/foundation/ContentReaders.h"

#include "engine/foundation/BAIIndexReader.h"
#include "engine/foundation/BAMHeaderParser.h"
#include "engine/foundation/BEDParser.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "engine/foundation/FASTAParser.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LineReader.h"
#include "engine/foundation/VCFParser.h"

namespace sorvid {

namespace {

/// An index is read as the BAM it belongs to; without that BAM there is nothing to describe.
class BAISiblingReader : public DNAContentReader {
public:
    LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override
    {
        const auto bam = BAIIndexReader::bamURL(file);
        if (!bam)
            throw FileStreamingError::fileNotFound();
        return BAMHeaderParser().read(*bam, progress, isCancelled);
    }
};

bool isFASTAExtension(const std::string& ext)
{
    return ext == "fasta" || ext == "fa" || ext == "fas" || ext == "fna";
}

} // namespace

const DNAContentReader& contentReaderFor(const std::filesystem::path& file)
{
    static const CSVGenotypeParser chip;
    static const VCFParser vcf;
    static const FASTAParser fasta;
    static const BEDParser bed;
    static const BAMHeaderParser bam;
    static const BAISiblingReader bai;
    const std::string ext = lowerExtension(file);
    if (ext == "vcf")
        return vcf;
    if (isFASTAExtension(ext))
        return fasta;
    if (ext == "bed")
        return bed;
    if (ext == "bam")
        return bam;
    if (ext == "bai")
        return bai;
    return chip;
}

bool seemsCutOff(const std::filesystem::path& file)
{
    const std::string ext = lowerExtension(file);
    if (isFASTAExtension(ext) || ext == "bam" || ext == "bai")
        return false;
    return FileStreamingReader::lastLineCutOff(file);
}

} // namespace sorvid
