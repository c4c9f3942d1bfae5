#include "engine/bigy/MatchNotesFile.h"

#include "platform/tasks/Error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace sorvid::MatchNotesFile {

Notes decode(const QByteArray& bytes)
{
    const QString damaged = QStringLiteral("Die Notizdatei ist beschädigt.");
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw Error(damaged);
    Notes notes;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            throw Error(damaged);
        notes[it.key()] = it.value().toString();
    }
    return notes;
}

QByteArray encode(const Notes& notes)
{
    QJsonObject object;
    for (const auto& [key, text] : notes)
        object.insert(key, text);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace sorvid::MatchNotesFile
