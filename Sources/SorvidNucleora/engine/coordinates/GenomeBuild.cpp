#include "engine/coordinates/GenomeBuild.h"

#include "engine/foundation/BuildLabels.h"
#include "platform/http/ReferenceHosts.h"

#include <QStringList>

namespace sorvid {

QString rawValue(GenomeBuild build)
{
    return build == GenomeBuild::grch37 ? QStringLiteral("grch37") : QStringLiteral("grch38");
}

std::optional<GenomeBuild> genomeBuildFromRaw(const QString& raw)
{
    if (raw == QLatin1String("grch37"))
        return GenomeBuild::grch37;
    if (raw == QLatin1String("grch38"))
        return GenomeBuild::grch38;
    return std::nullopt;
}

std::optional<GenomeBuild> GenomeBuilds::from(const std::optional<QString>& label)
{
    if (!label)
        return std::nullopt;
    if (const auto normalized = ProvenanceDetector::normalizeBuild(*label)) {
        if (normalized->startsWith(QLatin1String("GRCh38")))
            return GenomeBuild::grch38;
        if (normalized->startsWith(QLatin1String("GRCh37")))
            return GenomeBuild::grch37;
        return std::nullopt;
    }
    QStringList runs;
    QString current;
    for (QChar c : *label) {
        if (c.isNumber()) {
            current.append(c);
        } else if (!current.isEmpty()) {
            runs.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        runs.append(current);
    if (runs.contains(QStringLiteral("38")))
        return GenomeBuild::grch38;
    if (runs.contains(QStringLiteral("37")))
        return GenomeBuild::grch37;
    return std::nullopt;
}

QString GenomeBuilds::chainPath(GenomeBuild build)
{
    return build == GenomeBuild::grch37 ? QStringLiteral("/goldenPath/hg19/liftOver/hg19ToHg38.over.chain.gz")
                                        : QStringLiteral("/goldenPath/hg38/liftOver/hg38ToHg19.over.chain.gz");
}

QUrl GenomeBuilds::chainURL(GenomeBuild build)
{
    return referenceUrl(ReferenceHost::ucsc, chainPath(build));
}

} // namespace sorvid
