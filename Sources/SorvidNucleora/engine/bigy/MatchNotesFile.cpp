#include "engine/bigy/MatchNotesFile.h"

#include "platform/tasks/Error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace sorvid::MatchNotesFile {

namespace {

constexpr int currentFormat = 2;

QString escaped(const QString& part)
{
    QString out;
    out.reserve(part.size());
    for (QChar c : part) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('|'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

Notes strings(const QJsonObject& object, const QString& damaged)
{
    Notes notes;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            throw Error(damaged);
        notes[it.key()] = it.value().toString();
    }
    return notes;
}

QJsonObject object(const Notes& notes)
{
    QJsonObject out;
    for (const auto& [key, text] : notes)
        out.insert(key, text);
    return out;
}

} // namespace

QString key(const QString& kit, const QString& match)
{
    return escaped(kit) + QLatin1Char('|') + escaped(match);
}

QString earlierKey(const QString& kit, const QString& match)
{
    return kit + QLatin1Char('|') + match;
}

Contents decode(const QByteArray& bytes)
{
    const QString damaged = QStringLiteral("Die Notizdatei ist beschädigt.");
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw Error(damaged);
    const QJsonObject top = document.object();
    Contents contents;
    // An earlier version's file holds strings alone, so a number names today's format.
    if (top.value(QLatin1String("format")).isDouble()) {
        if (top.value(QLatin1String("format")).toDouble() != currentFormat
            || !top.value(QLatin1String("notes")).isObject()
            || !(top.value(QLatin1String("earlier")).isObject() || top.value(QLatin1String("earlier")).isUndefined()))
            throw Error(damaged);
        contents.notes = strings(top.value(QLatin1String("notes")).toObject(), damaged);
        contents.earlier = strings(top.value(QLatin1String("earlier")).toObject(), damaged);
        return contents;
    }
    for (const auto& [earlier, text] : strings(top, damaged)) {
        const qsizetype bar = earlier.indexOf(QLatin1Char('|'));
        if (bar >= 0 && earlier.indexOf(QLatin1Char('|'), bar + 1) < 0)
            contents.notes[key(earlier.left(bar), earlier.mid(bar + 1))] = text;
        else
            contents.earlier[earlier] = text;
    }
    return contents;
}

QByteArray encode(const Contents& contents)
{
    QJsonObject top;
    top.insert(QLatin1String("format"), currentFormat);
    top.insert(QLatin1String("notes"), object(contents.notes));
    if (!contents.earlier.empty())
        top.insert(QLatin1String("earlier"), object(contents.earlier));
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

} // namespace sorvid::MatchNotesFile
