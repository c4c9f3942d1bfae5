#include "engine/intake/GuideTopic.h"

namespace sorvid {

namespace {

constexpr std::array<std::string_view, 10> rawValues{"autosomal", "yVariants", "yMatches", "ystr",     "mtFasta",
                                                     "vcf",       "bam",       "bed",      "sequence", "unknown"};

} // namespace

std::string_view GuideTopic::rawValue() const
{
    return rawValues[m_value];
}

std::optional<GuideTopic> GuideTopic::fromRaw(const QString& raw)
{
    const QByteArray utf8 = raw.toUtf8();
    const std::string_view text(utf8.constData(), std::size_t(utf8.size()));
    for (Case value : allCases)
        if (rawValues[value] == text)
            return GuideTopic(value);
    return std::nullopt;
}

GuideTopic GuideTopic::topic(const DNAFileSummary& file)
{
    // Upper- then lower-casing makes the comparisons below case-insensitive the same way for every script.
    QString extension = QString::fromStdString(file.url.extension().string());
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
    extension = extension.toUpper().toLower();

    if (extension == u"vcf")
        return vcf;
    if (extension == u"bam" || extension == u"bai")
        return bam;
    if (extension == u"bed")
        return bed;
    if (extension == u"fasta" || extension == u"fa" || extension == u"fas" || extension == u"fna")
        return file.kind == DNAFileKind::mitochondrial ? mtFasta : sequence;

    switch (file.kind) {
    case DNAFileKind::autosomal: return autosomal;
    case DNAFileKind::mitochondrial: return mtFasta;
    case DNAFileKind::yDNA: {
        const QString text = (file.name + QStringLiteral(" ") + file.provenance.product.value_or(QString())).toLower();
        if (text.contains(u"y-str"))
            return ystr;
        if (text.contains(u"match"))
            return yMatches;
        return yVariants;
    }
    case DNAFileKind::regions: return bed;
    case DNAFileKind::sequence: return sequence;
    case DNAFileKind::unknown: return unknown;
    }
    return unknown;
}

} // namespace sorvid
