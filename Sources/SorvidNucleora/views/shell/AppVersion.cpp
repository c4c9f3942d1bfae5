#include "views/shell/AppVersion.h"

namespace sorvid {

namespace {

#ifndef SORVID_BUILD
#define SORVID_BUILD ""
#endif

QString orFallback(const char* recorded, const char* fallback)
{
    const QString text = QString::fromUtf8(recorded).trimmed();
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

} // namespace

QString currentVersion()
{
    return orFallback(SORVID_VERSION, "0.0.0");
}

QString currentBuild()
{
    return orFallback(SORVID_BUILD, "0");
}

QString versionAndBuild()
{
    return currentVersion() + QStringLiteral(" (") + currentBuild() + QLatin1Char(')');
}

} // namespace sorvid
