#pragma once
// The long per-language texts (glossary, file guides, help sections, next steps) are JSON data files in
// Resources/texts, embedded by the build. This reads one of them; the tables built from it live for the
// whole process.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace sorvid {

/// The top-level object of ":/texts/<name>.json"; an empty object when the resource is missing or is not
/// a JSON object (the tests catch a data file that fails to load).
QJsonObject textResource(const QString& name);

/// The array at value as a list of texts; entries that are not texts are left out.
QStringList textList(const QJsonValue& value);

} // namespace sorvid
