#include "engine/content/GuideContent.h"

#include "engine/content/TextResource.h"

#include <QHash>

#include <optional>

namespace sorvid::GuideContent {

namespace {

// Per language, per topic raw value, the answers.
using Tables = std::array<QHash<QString, QStringList>, 4>;

Tables tablesAt(const QJsonObject& byLanguage)
{
    Tables tables;
    for (auto language = byLanguage.begin(); language != byLanguage.end(); ++language) {
        const auto code = appLanguageFromRaw(language.key());
        if (!code)
            continue;
        const QJsonObject topics = language.value().toObject();
        for (auto topic = topics.begin(); topic != topics.end(); ++topic)
            tables[std::size_t(*code)].insert(topic.key(), textList(topic.value()));
    }
    return tables;
}

struct Guides {
    Tables base; ///< every topic but ystr, per language
    Tables extraTopics; ///< ystr, per language
};

const Guides& guides()
{
    static const Guides instance = [] {
        const QJsonObject root = textResource(QStringLiteral("guides"));
        return Guides{tablesAt(root.value(QStringLiteral("base")).toObject()),
                      tablesAt(root.value(QStringLiteral("extraTopics")).toObject())};
    }();
    return instance;
}

std::optional<QStringList> lookUp(const Tables& tables, AppLanguage language, const QString& topic)
{
    const auto& table = tables[std::size_t(language)];
    if (auto it = table.constFind(topic); it != table.constEnd())
        return it.value();
    return std::nullopt;
}

} // namespace

QStringList answers(std::string_view topic, AppLanguage language)
{
    const QString key = QString::fromUtf8(topic.data(), qsizetype(topic.size()));
    const Guides& all = guides();
    if (auto found = lookUp(all.extraTopics, language, key))
        return *found;
    if (auto found = lookUp(all.extraTopics, AppLanguage::en, key))
        return *found;
    if (auto found = lookUp(all.base, language, key))
        return *found;
    if (auto found = lookUp(all.base, language, QStringLiteral("unknown")))
        return *found;
    return {};
}

} // namespace sorvid::GuideContent
