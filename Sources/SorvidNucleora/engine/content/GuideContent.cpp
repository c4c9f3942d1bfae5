#include "engine/content/GuideContent.h"

#include "engine/content/TextResource.h"

#include <optional>

namespace sorvid::GuideContent {

namespace {

template <class PerLanguage>
PerLanguage byLanguage(const QJsonObject& object)
{
    PerLanguage tables;
    forEachLanguage(object, [&](AppLanguage language, const QJsonValue& value) {
        const QJsonObject topics = value.toObject();
        for (auto topic = topics.begin(); topic != topics.end(); ++topic)
            tables[std::size_t(language)].insert(topic.key(), textList(topic.value()));
    });
    return tables;
}

template <class PerLanguage>
std::optional<QStringList> lookUp(const PerLanguage& tables, AppLanguage language, const QString& topic)
{
    const auto& table = tables[std::size_t(language)];
    if (auto it = table.constFind(topic); it != table.constEnd())
        return it.value();
    return std::nullopt;
}

} // namespace

Tables Tables::parse(const QJsonObject& root)
{
    Tables tables;
    tables.m_base = byLanguage<PerLanguage>(root.value(QStringLiteral("base")).toObject());
    tables.m_extraTopics = byLanguage<PerLanguage>(root.value(QStringLiteral("extraTopics")).toObject());
    return tables;
}

QStringList Tables::answers(std::string_view topic, AppLanguage language) const
{
    const QString key = QString::fromUtf8(topic.data(), qsizetype(topic.size()));
    if (auto found = lookUp(m_extraTopics, language, key))
        return *found;
    if (auto found = lookUp(m_extraTopics, AppLanguage::en, key))
        return *found;
    if (auto found = lookUp(m_base, language, key))
        return *found;
    if (auto found = lookUp(m_base, language, QStringLiteral("unknown")))
        return *found;
    return {};
}

QStringList answers(std::string_view topic, AppLanguage language)
{
    static const Tables tables = Tables::parse(textResource(QStringLiteral("guides")));
    return tables.answers(topic, language);
}

} // namespace sorvid::GuideContent
