#pragma once
// The long per-language texts (glossary, file guides, help sections, next steps) are JSON data files in
// Resources/texts, embedded by the build. This reads one of them; the tables built from it live for the
// whole process.

#include "engine/content/Localization.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace sorvid {

/// The top-level object of ":/texts/<name>.json"; an empty object when the resource is missing or is not
/// a JSON object (the tests catch a data file that fails to load).
QJsonObject textResource(const QString& name);

/// The array at value as a list of texts; entries that are not texts are left out.
QStringList textList(const QJsonValue& value);

/// Calls visit(language, value) for every member of object whose key is a language the application
/// knows, in key order; members under any other key are left out.
template <typename Visit>
void forEachLanguage(const QJsonObject& object, Visit&& visit)
{
    for (auto member = object.begin(); member != object.end(); ++member)
        if (const auto language = appLanguageFromRaw(member.key()))
            visit(*language, member.value());
}

} // namespace sorvid
