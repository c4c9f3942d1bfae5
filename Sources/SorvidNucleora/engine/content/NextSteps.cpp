#include "engine/content/NextSteps.h"

#include "engine/content/TextResource.h"

namespace sorvid::NextSteps {

Table Table::parse(const QJsonObject& root)
{
    Table table;
    for (auto topic = root.begin(); topic != root.end(); ++topic) {
        auto& steps = table.m_steps[topic.key()];
        forEachLanguage(topic.value().toObject(), [&](AppLanguage language, const QJsonValue& value) {
            steps[std::size_t(language)] = textList(value);
        });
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

QStringList withoutDatasetCheck(const QStringList& steps, AppLanguage language)
{
    const QString check = Localization::t("bigy.title", language);
    QStringList out;
    for (const QString& step : steps)
        if (!step.contains(check))
            out << step;
    return out;
}

} // namespace sorvid::NextSteps
