#include "engine/content/NextSteps.h"

#include "engine/content/TextResource.h"

#include <QHash>

#include <array>
#include <optional>

namespace sorvid::NextSteps {

namespace {

using PerLanguage = std::array<std::optional<QStringList>, 4>;

const QHash<QString, PerLanguage>& table()
{
    static const QHash<QString, PerLanguage> instance = [] {
        QHash<QString, PerLanguage> built;
        const QJsonObject root = textResource(QStringLiteral("nextsteps"));
        for (auto topic = root.begin(); topic != root.end(); ++topic) {
            PerLanguage steps;
            const QJsonObject languages = topic.value().toObject();
            for (auto language = languages.begin(); language != languages.end(); ++language)
                if (auto code = appLanguageFromRaw(language.key()))
                    steps[std::size_t(*code)] = textList(language.value());
            built.insert(topic.key(), steps);
        }
        return built;
    }();
    return instance;
}

} // namespace

QStringList items(std::string_view topic, AppLanguage language)
{
    const auto& all = table();
    const auto it = all.constFind(QString::fromUtf8(topic.data(), qsizetype(topic.size())));
    if (it == all.constEnd())
        return {};
    if (const auto& steps = it.value()[std::size_t(language)])
        return *steps;
    if (const auto& steps = it.value()[std::size_t(AppLanguage::en)])
        return *steps;
    return {};
}

} // namespace sorvid::NextSteps
