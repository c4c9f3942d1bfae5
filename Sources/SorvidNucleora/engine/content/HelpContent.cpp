#include "engine/content/HelpContent.h"

#include "engine/content/TextResource.h"

#include <QJsonArray>

namespace sorvid::HelpContent {

namespace {

template <class PerLanguage>
PerLanguage byLanguage(const QJsonObject& object)
{
    PerLanguage tables;
    forEachLanguage(object, [&](AppLanguage language, const QJsonValue& value) {
        std::vector<Section> list;
        for (const QJsonValue& item : value.toArray()) {
            const QJsonObject section = item.toObject();
            list.push_back({section.value(QStringLiteral("icon")).toString(),
                            section.value(QStringLiteral("title")).toString(),
                            section.value(QStringLiteral("body")).toString()});
        }
        tables[std::size_t(language)] = std::move(list);
    });
    return tables;
}

void append(std::vector<Section>& to, const std::optional<std::vector<Section>>& from)
{
    if (from)
        to.insert(to.end(), from->begin(), from->end());
}

const Tables& builtIn()
{
    static const Tables tables = Tables::parse(textResource(QStringLiteral("help")));
    return tables;
}

} // namespace

Tables Tables::parse(const QJsonObject& root)
{
    Tables tables;
    tables.m_base = byLanguage<PerLanguage>(root.value(QStringLiteral("base")).toObject());
    tables.m_features = byLanguage<PerLanguage>(root.value(QStringLiteral("featureSections")).toObject());
    tables.m_chromosomeMap = byLanguage<PerLanguage>(root.value(QStringLiteral("chromosomeMapSections")).toObject());
    tables.m_referenceData = byLanguage<PerLanguage>(root.value(QStringLiteral("referenceDataSections")).toObject());
    return tables;
}

std::vector<Section> Tables::sections(AppLanguage language) const
{
    const auto index = std::size_t(language);
    std::vector<Section> result;
    append(result, m_base[index]);
    append(result, m_features[index] ? m_features[index] : m_features[std::size_t(AppLanguage::en)]);
    append(result, m_chromosomeMap[index]);
    append(result, m_referenceData[index]);
    return result;
}

std::vector<Section> Tables::chromosomeMapSections(AppLanguage language) const
{
    return m_chromosomeMap[std::size_t(language)].value_or(std::vector<Section>{});
}

std::vector<Section> sections(AppLanguage language)
{
    return builtIn().sections(language);
}

std::vector<Section> chromosomeMapSections(AppLanguage language)
{
    return builtIn().chromosomeMapSections(language);
}

} // namespace sorvid::HelpContent
