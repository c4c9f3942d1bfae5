#include "engine/multicomparison/MultiComparison.h"

#include "engine/content/Localization.h"

namespace sorvid {

namespace {

QString describe(const std::string& key, const QString& detail)
{
    QString text = t(key);
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

} // namespace

QString personName(const DNAFileSummary& file)
{
    return file.owner.isEmpty() ? file.name : file.owner;
}

QString buildLabel(GenomeBuild build)
{
    return build == GenomeBuild::grch38 ? QStringLiteral("GRCh38 (hg38)") : QStringLiteral("GRCh37 (hg19)");
}

QString MultiPair::identity() const
{
    return QString::number(a) + QLatin1Char('-') + QString::number(b);
}

QString TriangulatedSegment::identity() const
{
    return QStringList{QString::number(a),
                       QString::number(b),
                       QString::number(c),
                       QString::number(segment.chromosome),
                       QString::number(segment.start),
                       QString::number(segment.end)}
        .join(QLatin1Char('-'));
}

MultiComparisonError::MultiComparisonError(std::string key, QString detail)
    : Error(describe(key, detail))
    , m_key(std::move(key))
    , m_detail(std::move(detail))
{
}

} // namespace sorvid
