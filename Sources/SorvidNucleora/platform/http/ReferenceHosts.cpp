#include "platform/http/ReferenceHosts.h"

#include <QByteArray>

namespace sorvid {

QString referenceHostName(ReferenceHost host)
{
    switch (host) {
    case ReferenceHost::ucsc: return QStringLiteral("hgdownload.soe.ucsc.edu");
    case ReferenceHost::geneticMaps: return QStringLiteral("bochet.gcc.biostat.washington.edu");
    case ReferenceHost::yfull: return QStringLiteral("raw.githubusercontent.com");
    case ReferenceHost::ybrowse: return QStringLiteral("ybrowse.org");
    case ReferenceHost::familyTreeDNA: return QStringLiteral("www.familytreedna.com");
    case ReferenceHost::aadr: return QStringLiteral("dataverse.harvard.edu");
    case ReferenceHost::thousandGenomes: return QStringLiteral("ftp.1000genomes.ebi.ac.uk");
    case ReferenceHost::clinvar: return QStringLiteral("ftp.ncbi.nlm.nih.gov");
    case ReferenceHost::clinvarLinks: return QStringLiteral("www.ncbi.nlm.nih.gov");
    case ReferenceHost::gwasCatalog: return QStringLiteral("ftp.ebi.ac.uk");
    case ReferenceHost::gwasCatalogLinks: return QStringLiteral("www.ebi.ac.uk");
    case ReferenceHost::pubmed: return QStringLiteral("pubmed.ncbi.nlm.nih.gov");
    case ReferenceHost::snpedia: return QStringLiteral("www.snpedia.com");
    }
    return {};
}

QUrl referenceUrl(ReferenceHost host, const QString& path)
{
    const QByteArray override = qgetenv(referenceBaseOverrideVariable);
    if (!override.isEmpty()) {
        QString base = QString::fromUtf8(override);
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        return QUrl(base + path);
    }
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(referenceHostName(host));
    url.setPath(path);
    return url;
}

} // namespace sorvid
