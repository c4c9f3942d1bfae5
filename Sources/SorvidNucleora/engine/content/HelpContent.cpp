#include "engine/content/HelpContent.h"

#include "engine/content/TextResource.h"

#include <QJsonArray>

#include <array>
#include <optional>

namespace sorvid::HelpContent {

namespace {

using PerLanguage = std::array<std::optional<std::vector<Section>>, 4>;

PerLanguage sectionsAt(const QJsonObject& byLanguage)
{
    PerLanguage tables;
    for (auto language = byLanguage.begin(); language != byLanguage.end(); ++language) {
        const auto code = appLanguageFromRaw(language.key());
        if (!code)
            continue;
        std::vector<Section> list;
        for (const QJsonValue& item : language.value().toArray()) {
            const QJsonObject section = item.toObject();
            list.push_back({section.value(QStringLiteral("icon")).toString(),
                            section.value(QStringLiteral("title")).toString(),
                            section.value(QStringLiteral("body")).toString()});
        }
        tables[std::size_t(*code)] = std::move(list);
    }
    return tables;
}

struct Tables {
    PerLanguage base;
    PerLanguage features;
    PerLanguage chromosomeMap;
    PerLanguage referenceData;
};

const Tables& tables()
{
    static const Tables instance = [] {
        const QJsonObject root = textResource(QStringLiteral("help"));
        return Tables{sectionsAt(root.value(QStringLiteral("base")).toObject()),
                      sectionsAt(root.value(QStringLiteral("featureSections")).toObject()),
                      sectionsAt(root.value(QStringLiteral("chromosomeMapSections")).toObject()),
                      sectionsAt(root.value(QStringLiteral("referenceDataSections")).toObject())};
    }();
    return instance;
}

void append(std::vector<Section>& to, const std::optional<std::vector<Section>>& from)
{
    if (from)
        to.insert(to.end(), from->begin(), from->end());
}

} // namespace

std::vector<Section> sections(AppLanguage language)
{
    const Tables& all = tables();
    const auto index = std::size_t(language);
    std::vector<Section> result;
    append(result, all.base[index]);
    append(result, all.features[index] ? all.features[index] : all.features[std::size_t(AppLanguage::en)]);
    append(result, all.chromosomeMap[index]);
    append(result, all.referenceData[index]);
    return result;
}

std::vector<Section> chromosomeMapSections(AppLanguage language)
{
    return tables().chromosomeMap[std::size_t(language)].value_or(std::vector<Section>{});
}

} // namespace sorvid::HelpContent
