#include "engine/content/Glossary.h"

#include "engine/content/TextResource.h"

#include <QHash>
#include <QJsonArray>

namespace sorvid {

namespace {

std::map<AppLanguage, QString> languageMap(const QJsonObject& object)
{
    std::map<AppLanguage, QString> texts;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (auto language = appLanguageFromRaw(it.key()); language && it.value().isString())
            texts[*language] = it.value().toString();
    return texts;
}

struct Entries {
    QHash<QString, Glossary::Entry> byKey;
    std::vector<QString> order;
};

const Entries& entries()
{
    static const Entries table = [] {
        Entries built;
        for (const QJsonValue& item :
             textResource(QStringLiteral("glossary")).value(QStringLiteral("entries")).toArray()) {
            const QJsonObject object = item.toObject();
            const QString key = object.value(QStringLiteral("key")).toString();
            built.byKey.insert(key, {languageMap(object.value(QStringLiteral("title")).toObject()),
                                     languageMap(object.value(QStringLiteral("text")).toObject())});
            built.order.push_back(key);
        }
        return built;
    }();
    return table;
}

// Built only when a direct key lookup first fails.
const std::map<QString, QString>& aliasTable()
{
    static const std::map<QString, QString> table = [] {
        std::map<QString, QString> built;
        const QJsonObject object = textResource(QStringLiteral("glossary")).value(QStringLiteral("aliases")).toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            built.emplace(it.key(), it.value().toString());
        return built;
    }();
    return table;
}

bool isTrimmed(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString normalized(const QString& term)
{
    const QString lower = term.toLower();
    qsizetype begin = 0;
    qsizetype end = lower.size();
    while (begin < end && isTrimmed(lower[begin]))
        ++begin;
    while (end > begin && isTrimmed(lower[end - 1]))
        --end;
    return lower.mid(begin, end - begin);
}

} // namespace

const Glossary::Entry* Glossary::entry(const QString& term)
{
    const QString key = normalized(term);
    const Entries& table = entries();
    if (auto it = table.byKey.constFind(key); it != table.byKey.constEnd())
        return &it.value();
    const auto& aliasMap = aliasTable();
    if (auto alias = aliasMap.find(key); alias != aliasMap.end())
        if (auto it = table.byKey.constFind(alias->second); it != table.byKey.constEnd())
            return &it.value();
    return nullptr;
}

std::optional<QString> Glossary::explanation(const QString& term, AppLanguage language)
{
    const Entry* found = entry(term);
    return found ? explanation(*found, language) : std::nullopt;
}

std::optional<QString> Glossary::explanation(const Entry& entry, AppLanguage language)
{
    if (auto it = entry.text.find(language); it != entry.text.end())
        return it->second;
    if (auto it = entry.text.find(AppLanguage::en); it != entry.text.end())
        return it->second;
    return std::nullopt;
}

const std::vector<QString>& Glossary::keys()
{
    return entries().order;
}

const std::map<QString, QString>& Glossary::aliases()
{
    return aliasTable();
}

} // namespace sorvid
