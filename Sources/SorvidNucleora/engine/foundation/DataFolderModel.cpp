#include "engine/foundation/DataFolderModel.h"

#include "platform/folders/AppFolders.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

namespace sorvid {

QString rawValue(DNAFileKind kind)
{
    switch (kind) {
    case DNAFileKind::autosomal: return QStringLiteral("autosomal");
    case DNAFileKind::mitochondrial: return QStringLiteral("mitochondrial");
    case DNAFileKind::yDNA: return QStringLiteral("yDNA");
    case DNAFileKind::regions: return QStringLiteral("regions");
    case DNAFileKind::sequence: return QStringLiteral("sequence");
    case DNAFileKind::unknown: return QStringLiteral("unknown");
    }
    return {};
}

std::optional<DNAFileKind> dnaFileKindFromRaw(const QString& raw)
{
    for (DNAFileKind kind : allDNAFileKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

void FileProvenance::add(const QString& key, const QString& detail)
{
    const QString cut = leftCharacters(detail, 240);
    for (const ProvenanceEvidence& existing : evidence)
        if (existing.key == key && existing.detail == cut)
            return;
    evidence.push_back({key, cut});
}

std::optional<FileProvenance::Confidence> confidenceFromRaw(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return FileProvenance::Confidence(raw);
}

QString DNAFileSummary::typeCode() const
{
    const std::string ext = lowerExtension(url);
    const QString label = (name + QLatin1Char(' ') + provenance.product.value_or(QString())).toLower();
    const QString folder = relativeFolder.toLower();
    auto has = [](const QString& text, std::initializer_list<const char*> needles) {
        for (const char* needle : needles)
            if (text.contains(QLatin1String(needle)))
                return true;
        return false;
    };
    const bool namedBigY = has(label, {"bigy", "big y", "big-y"});
    const bool bigYFolder = has(folder, {"y-dna", "ydna", "bigy"});
    switch (kind) {
    case DNAFileKind::autosomal: return QStringLiteral("atDNA");
    case DNAFileKind::mitochondrial: return QStringLiteral("mtDNA");
    case DNAFileKind::yDNA:
        if (namedBigY || ext == "bam" || ext == "bai" || ext == "vcf" || ext == "cram")
            return QStringLiteral("Big Y");
        if (has(label, {"dys", "y-str", "ystr"}))
            return QStringLiteral("Y-STR");
        if (has(label, {"snp_results", "snp results"}))
            return QStringLiteral("Y-SNP");
        return QStringLiteral("Y-DNA");
    case DNAFileKind::regions: return namedBigY || bigYFolder ? QStringLiteral("Big Y") : QStringLiteral("BED");
    case DNAFileKind::sequence: return bigYFolder ? QStringLiteral("Big Y") : QStringLiteral("Seq.");
    case DNAFileKind::unknown:
        return has(label, {"chromosome_browser", "chromosome browser"}) ? QStringLiteral("segments")
                                                                        : QStringLiteral("~");
    }
    return QStringLiteral("~");
}

QDateTime DNAFileSummary::modifiedSortValue() const
{
    // The most distant past that QDateTime can hold, so that undated files sort first.
    static const QDateTime distantPast(QDate(-4713, 1, 2), QTime(0, 0), Qt::UTC);
    return modifiedAt.value_or(distantPast);
}

bool FileScanner::isSupportedExtension(std::string_view lowerExtension)
{
    for (std::string_view ext : supportedExtensions)
        if (ext == lowerExtension)
            return true;
    return false;
}

std::string lowerExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    return lowerAscii(ext);
}

} // namespace sorvid
