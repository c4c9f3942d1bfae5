#include "engine/interpretation/ClinVarCollector.h"

#include "engine/foundation/BuildLabels.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/text/TextUtil.h"

namespace sorvid {

namespace {

QString buildName(GenomeBuild build)
{
    return build == GenomeBuild::grch37 ? QStringLiteral("GRCh37") : QStringLiteral("GRCh38");
}

} // namespace

ClinVarCollector::ClinVarCollector(GenomeBuild build)
    : m_build(build)
{
}

void ClinVarCollector::checkReference(std::string_view label) const
{
    const QString text = decodeUtf8(label);
    QString named;
    if (const auto build = GenomeBuilds::from(text); build && *build != m_build)
        named = buildName(*build);
    else if (ProvenanceDetector::normalizeBuild(text) == ProvenanceDetector::t2tLabel)
        named = ProvenanceDetector::t2tLabel;
    if (!named.isEmpty())
        throw FileStreamingError::invalidFormat(
            QStringLiteral("This ClinVar VCF is for %1, not %2.").arg(named, buildName(m_build)));
}

void ClinVarCollector::addLine(std::string_view line)
{
    if (!line.empty() && line.front() == '#') {
        constexpr std::string_view reference = "##reference=";
        if (line.starts_with(reference))
            checkReference(line.substr(reference.size()));
        return;
    }
    if (!ClinVarEntry::parseInto(line, m_scratch, false))
        return;
    using Category = ClinVarEntry::Category;
    switch (m_scratch.category()) {
    case Category::uncertain:
    case Category::benign: m_other.add(m_scratch); return;
    case Category::other: return;
    case Category::pathogenic:
    case Category::riskFactor:
    case Category::drugResponse:
    case Category::protective:
    case Category::conflicting: break;
    }
    // The few records of the main table are read again whole, conditions included.
    ClinVarEntry::parseInto(line, m_scratch, true);
    if (m_mainCount > 0)
        m_main.push_back('\n');
    m_main.append(m_scratch.tsv());
    ++m_mainCount;
}

QByteArray ClinVarCollector::mainTable() const
{
    return QByteArray(m_main.data(), qsizetype(m_main.size()));
}

} // namespace sorvid
