#include "engine/content/NextSteps.h"

#include "engine/content/TextResource.h"

namespace sorvid::NextSteps {

Table Table::parse(const QJsonObject& root)
{
    Table table;
    for (auto topic = root.begin(); topic != root.end(); ++topic) {
        auto& steps = table.m_steps[topic.key()];
        const QJsonObject languages = topic.value().toObject();
        for (auto language = languages.begin(); language != languages.end(); ++language)
            if (auto code = appLanguageFromRaw(language.key()))
                steps[std::size_t(*code)] = textList(language.value());
    }
    return table;
}

QStringList Table::items(std::string_view topic, AppLanguage language) const
{
    const auto it = m_steps.constFind(QString::fromUtf8(topic.data(), qsizetype(topic.size())));
    if (it == m_steps.constEnd())
        return {};
    if (const auto& steps = it.value()[std::size_t(language)])
        return *steps;
    if (const auto& steps = it.value()[std::size_t(AppLanguage::en)])
        return *steps;
    return {};
}

QStringList items(std::string_view topic, AppLanguage language)
{
    static const Table table = Table::parse(textResource(QStringLiteral("nextsteps")));
    return table.items(topic, language);
}

} // namespace sorvid::NextSteps
