#include "engine/genealogy/PersonProfile.h"

#include "platform/tasks/Error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace sorvid::PersonProfilesFile {

namespace {

const QString displayNameField = QStringLiteral("displayName");
const QString sexField = QStringLiteral("sex");
const QString relationField = QStringLiteral("relation");
const QString birthYearField = QStringLiteral("birthYear");
const QString notesField = QStringLiteral("notes");
const QString gedcomIDField = QStringLiteral("gedcomID");

} // namespace

Profiles decode(const QByteArray& bytes)
{
    const Error damaged(QStringLiteral("Die Personendatei ist beschädigt."));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw damaged;
    Profiles profiles;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            throw damaged;
        const QJsonObject fields = it.value().toObject();
        // A field of another type is damage, not an empty text (QJsonValue::toString would say "").
        const auto text = [&](const QString& name) {
            const QJsonValue value = fields.value(name);
            if (value.isUndefined())
                return QString();
            if (!value.isString())
                throw damaged;
            return value.toString();
        };
        PersonProfile profile;
        profile.displayName = text(displayNameField);
        profile.sex = personSexFromRaw(text(sexField));
        profile.relation = text(relationField);
        profile.birthYear = text(birthYearField);
        profile.notes = text(notesField);
        profile.gedcomID = text(gedcomIDField);
        profiles[it.key()] = profile;
    }
    return profiles;
}

QByteArray encode(const Profiles& profiles)
{
    QJsonObject object;
    for (const auto& [owner, profile] : profiles) {
        if (profile.isEmpty())
            continue;
        QJsonObject fields;
        const auto put = [&](const QString& name, const QString& value) {
            if (!value.isEmpty())
                fields.insert(name, value);
        };
        put(displayNameField, profile.displayName);
        if (profile.sex != PersonSex::unknown)
            fields.insert(sexField, rawText(profile.sex));
        put(relationField, profile.relation);
        put(birthYearField, profile.birthYear);
        put(notesField, profile.notes);
        put(gedcomIDField, profile.gedcomID);
        object.insert(owner, fields);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace sorvid::PersonProfilesFile
