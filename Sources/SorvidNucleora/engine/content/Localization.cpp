#include "engine/content/Localization.h"

#include "platform/settings/Settings.h"
#include "platform/text/Format.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <mutex>
#include <string>
#include <unordered_map>

namespace sorvid {

QString rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::de: return QStringLiteral("de");
    case AppLanguage::en: return QStringLiteral("en");
    case AppLanguage::fr: return QStringLiteral("fr");
    case AppLanguage::nl: return QStringLiteral("nl");
    }
    return QStringLiteral("en");
}

std::optional<AppLanguage> appLanguageFromRaw(const QString& raw)
{
    for (AppLanguage language : allAppLanguages)
        if (rawValue(language) == raw)
            return language;
    return std::nullopt;
}

namespace {

/// One entry: the texts of a key, absent languages as null strings.
struct Entry {
    std::array<QString, 4> texts;
    bool has(AppLanguage language) const { return !texts[std::size_t(language)].isNull(); }
    const QString& text(AppLanguage language) const { return texts[std::size_t(language)]; }
};

using Table = std::unordered_map<std::string, Entry>;

/// A table file maps each key to an object of language codes; the supplement file maps a key to
/// {"fr": ..., "nl": ...}.
Table loadTable(const char* resource)
{
    Table table;
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    table.reserve(std::size_t(root.size()));
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject texts = it.value().toObject();
        Entry entry;
        for (AppLanguage language : allAppLanguages) {
            const QJsonValue value = texts.value(rawValue(language));
            if (value.isString())
                entry.texts[std::size_t(language)] = value.toString();
        }
        table.emplace(it.key().toStdString(), std::move(entry));
    }
    return table;
}

constexpr std::array<const char*, 6> tableResources{
    ":/texts/base.json",     ":/texts/additional.json", ":/texts/comparison.json",
    ":/texts/features.json", ":/texts/workflow.json",   ":/texts/round4.json",
};
constexpr const char* supplementResource = ":/texts/frnl.json";

// Each table is built on the first lookup that reaches it; static locals give the one-time
// initialisation that is safe when two threads arrive together.
const Table& table(std::size_t index)
{
    static std::array<std::once_flag, 6> once;
    static std::array<Table, 6> tables;
    std::call_once(once[index], [index] { tables[index] = loadTable(tableResources[index]); });
    return tables[index];
}

const Table& supplement()
{
    static const Table instance = loadTable(supplementResource);
    return instance;
}

const Entry* find(std::string_view key, int* which = nullptr)
{
    const std::string k(key);
    for (std::size_t i = 0; i < tableResources.size(); ++i) {
        const Table& t = table(i);
        if (t.empty())
            continue;
        auto it = t.find(k);
        if (it != t.end()) {
            if (which)
                *which = int(i);
            return &it->second;
        }
    }
    return nullptr;
}

} // namespace

Localization& Localization::shared()
{
    static Localization* instance = new Localization(Settings::shared());
    return *instance;
}

Localization::Localization(Settings& settings)
    : m_settings(settings)
{
    (void)table(0);
    std::optional<QString> stored;
    if (settings.contains(QStringLiteral("sorvid_language")))
        stored = settings.text(QStringLiteral("sorvid_language"));
    const AppLanguage start = startLanguage(stored, QLocale::system().uiLanguages());
    m_language.store(int(start), std::memory_order_release);
    setReadingLanguage(rawValue(start));
}

AppLanguage Localization::startLanguage(const std::optional<QString>& stored, const QStringList& preferred)
{
    if (stored)
        if (auto language = appLanguageFromRaw(*stored))
            return *language;
    const QString code = preferred.isEmpty() ? QStringLiteral("en") : preferred.first().left(2);
    return appLanguageFromRaw(code).value_or(AppLanguage::en);
}

void Localization::setLanguage(AppLanguage language)
{
    m_language.store(int(language), std::memory_order_release);
    setReadingLanguage(rawValue(language));
    m_settings.setValue(QStringLiteral("sorvid_language"), rawValue(language));
    Q_EMIT languageChanged();
}

QString Localization::t(std::string_view key)
{
    return t(key, shared().language());
}

QString Localization::t(std::string_view key, AppLanguage language)
{
    const Entry* entry = find(key);
    if (entry && entry->has(language))
        return entry->text(language);
    if (language == AppLanguage::fr || language == AppLanguage::nl) {
        auto it = supplement().find(std::string(key));
        if (it != supplement().end() && it->second.has(language))
            return it->second.text(language);
    }
    if (entry && entry->has(AppLanguage::en))
        return entry->text(AppLanguage::en);
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

bool readsAsOne(double n, AppLanguage language)
{
    if (language == AppLanguage::fr)
        return n > -2 && n < 2;
    return n == 1 || n == -1;
}

std::string countedKey(std::string_view key, double n, AppLanguage language)
{
    const auto held = [](const std::string& variant) { return Localization::tableOf(variant) != -1; };
    std::string variant(key);
    if (n == 0) {
        variant += ".zero";
        if (held(variant))
            return variant;
        variant.resize(key.size());
    }
    if (readsAsOne(n, language)) {
        variant += ".one";
        if (held(variant))
            return variant;
    }
    return std::string(key);
}

QString tCounted(std::string_view key, double n, AppLanguage language)
{
    return Localization::t(countedKey(key, n, language), language);
}

QString tCounted(std::string_view key, double n)
{
    return tCounted(key, n, Localization::shared().language());
}

QString ordinalNumber(int n, AppLanguage language)
{
    const QString digits = QString::number(n);
    switch (language) {
    case AppLanguage::fr: return digits + (n == 1 ? QStringLiteral("er") : QStringLiteral("\u1d49"));
    case AppLanguage::nl: return digits + QLatin1Char('e');
    case AppLanguage::de:
    case AppLanguage::en: break;
    }
    return digits + QLatin1Char('.');
}

QString ordinalNumber(int n)
{
    return ordinalNumber(n, Localization::shared().language());
}

QString labelled(const QString& label, const QString& value, AppLanguage language)
{
    const QString colon = language == AppLanguage::fr ? QStringLiteral("\u00a0: ") : QStringLiteral(": ");
    return label + colon + value;
}

QString labelled(const QString& label, const QString& value)
{
    return labelled(label, value, Localization::shared().language());
}

QStringList Localization::allKeys()
{
    QStringList keys;
    std::unordered_map<std::string, bool> seen;
    auto collect = [&](const Table& t) {
        for (const auto& [key, entry] : t)
            if (seen.emplace(key, true).second)
                keys.append(QString::fromStdString(key));
    };
    for (std::size_t i = 0; i < tableResources.size(); ++i)
        collect(table(i));
    collect(supplement());
    keys.sort();
    return keys;
}

int Localization::tableOf(std::string_view key)
{
    int which = -1;
    if (find(key, &which))
        return which;
    return supplement().count(std::string(key)) ? 6 : -1;
}

} // namespace sorvid
