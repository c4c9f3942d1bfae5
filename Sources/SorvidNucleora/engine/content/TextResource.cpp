#include "engine/content/TextResource.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace sorvid {

QJsonObject textResource(const QString& name)
{
    QFile file(QStringLiteral(":/texts/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList textList(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& item : value.toArray())
        if (item.isString())
            texts.append(item.toString());
    return texts;
}

} // namespace sorvid
