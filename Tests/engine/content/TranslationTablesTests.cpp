// The translation tables as data: their sizes, their languages, their placeholders, and how the lookup
// answers from them.

#include "engine/content/Localization.h"
#include "platform/text/Format.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace sorvid;

namespace {

// The tables in lookup order, then the French/Dutch supplement. Its index in this list is what
// Localization::tableOf answers for a key of the table.
const char* const tableNames[] = {"base", "additional", "comparison", "features", "workflow", "round4", "frnl"};
constexpr int supplementIndex = 6;

struct Expectation {
    const char* name;
    int keys;
    bool allFourLanguages;
};

// A table file that repeats a key loses the repeat when parsed, so the count also catches repeats.
const Expectation expectations[] = {
    {"base", 130, true},
    {"additional", 119, true},
    {"workflow", 36, true},
    {"round4", 284, true},
};

std::optional<QJsonObject> loadTable(const char* name)
{
    QFile file(QStringLiteral(":/texts/%1.json").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        ADD_FAILURE() << name << ".json does not parse: " << error.errorString().toStdString();
        return QJsonObject();
    }
    return document.object();
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

std::string_view view(const std::string& text)
{
    return text;
}

} // namespace

TEST(TranslationTables, EachTableHasItsKeysAndLanguages)
{
    for (const Expectation& expected : expectations) {
        SCOPED_TRACE(expected.name);
        const std::optional<QJsonObject> table = loadTable(expected.name);
        ASSERT_TRUE(table) << expected.name << ".json is not embedded";
        EXPECT_EQ(table->size(), expected.keys);
        if (!expected.allFourLanguages)
            continue;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const QJsonObject texts = it.value().toObject();
            EXPECT_EQ(texts.size(), 4) << utf8(it.key());
            for (AppLanguage language : allAppLanguages) {
                const QJsonValue text = texts.value(rawValue(language));
                EXPECT_TRUE(text.isString() && !text.toString().trimmed().isEmpty())
                    << utf8(it.key()) << " has no " << utf8(rawValue(language)) << " text";
            }
        }
    }
}

TEST(TranslationTables, NoKeyStandsInTwoTables)
{
    std::map<QString, const char*> owner;
    for (int index = 0; index < supplementIndex; ++index) {
        const std::optional<QJsonObject> table = loadTable(tableNames[index]);
        if (!table)
            continue;
        for (const QString& key : table->keys()) {
            const auto [it, inserted] = owner.emplace(key, tableNames[index]);
            EXPECT_TRUE(inserted) << utf8(key) << " stands in " << it->second << " and " << tableNames[index];
        }
    }
}

// Callers pass the same arguments whatever the language, so every text of a key, its supplement texts
// included, must ask for the same placeholders in the same order.
TEST(TranslationTables, PlaceholdersAgreeAcrossLanguages)
{
    std::map<QString, std::vector<QString>> textsOfKey;
    for (const char* name : tableNames) {
        const std::optional<QJsonObject> table = loadTable(name);
        if (!table)
            continue;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const QJsonObject texts = it.value().toObject();
            for (auto text = texts.begin(); text != texts.end(); ++text)
                textsOfKey[it.key()].push_back(text.value().toString());
        }
    }
    ASSERT_FALSE(textsOfKey.empty());
    for (const auto& [key, texts] : textsOfKey) {
        const QStringList first = placeholdersOf(texts.front());
        for (const QString& text : texts)
            EXPECT_EQ(placeholdersOf(text), first) << utf8(key) << ": " << utf8(text);
    }
}

TEST(TranslationTables, LookupAnswersFromTheTableThatHoldsTheKey)
{
    for (int index = 0; index < supplementIndex; ++index) {
        const std::optional<QJsonObject> table = loadTable(tableNames[index]);
        if (!table)
            continue;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const std::string key = utf8(it.key());
            EXPECT_EQ(Localization::tableOf(key), index) << key;
            const QJsonObject texts = it.value().toObject();
            for (AppLanguage language : allAppLanguages) {
                if (texts.contains(rawValue(language))) {
                    EXPECT_EQ(Localization::t(view(key), language), texts.value(rawValue(language)).toString())
                        << key << " in " << utf8(rawValue(language));
                }
            }
        }
    }
}

// An entry without French or Dutch is answered in those languages from the supplement and in German
// and English from its own texts. Every such entry has a supplement pair, so the English fallback is
// never what a user sees.
TEST(TranslationTables, EntriesWithoutFrenchOrDutchAreCompletedByTheSupplement)
{
    const std::optional<QJsonObject> supplement = loadTable("frnl");
    int checked = 0;
    for (int index = 0; index < supplementIndex; ++index) {
        const std::optional<QJsonObject> table = loadTable(tableNames[index]);
        if (!table)
            continue;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const QJsonObject texts = it.value().toObject();
            if (texts.contains(QStringLiteral("fr")) && texts.contains(QStringLiteral("nl")))
                continue;
            const std::string key = utf8(it.key());
            ASSERT_TRUE(supplement && supplement->contains(it.key())) << key << " has no French/Dutch pair";
            const QJsonObject pair = supplement->value(it.key()).toObject();
            EXPECT_EQ(Localization::t(view(key), AppLanguage::fr), pair.value(QStringLiteral("fr")).toString());
            EXPECT_EQ(Localization::t(view(key), AppLanguage::nl), pair.value(QStringLiteral("nl")).toString());
            EXPECT_EQ(Localization::t(view(key), AppLanguage::de), texts.value(QStringLiteral("de")).toString());
            EXPECT_EQ(Localization::t(view(key), AppLanguage::en), texts.value(QStringLiteral("en")).toString());
            ++checked;
        }
    }
    if (supplement) {
        EXPECT_EQ(checked, supplement->size()) << "the supplement holds keys that every table answers itself";
    }
    if (checked == 0)
        GTEST_SKIP() << "no table leaves French or Dutch to the supplement";
}

TEST(TranslationTables, KeysAreCaseSensitive)
{
    const char* const kinds[] = {"autosomal", "mitochondrial", "yDNA", "regions", "sequence", "unknown"};
    for (const char* kind : kinds) {
        const std::string key = std::string("kind.") + kind;
        EXPECT_EQ(Localization::tableOf(key), 1) << key;
        std::string shouted = key;
        shouted[0] = 'K';
        for (AppLanguage language : allAppLanguages)
            EXPECT_EQ(Localization::t(view(shouted), language), QString::fromStdString(shouted));
    }
}

TEST(TranslationTables, EmptyStateNamesThePersonColumnAsItIsTitled)
{
    for (AppLanguage language : allAppLanguages)
        EXPECT_TRUE(Localization::t("empty.detail", language).contains(Localization::t("person", language)))
            << utf8(rawValue(language));
}

TEST(TranslationTables, FormattedTextsKeepTheirNumberAsDigits)
{
    for (AppLanguage language : allAppLanguages) {
        const QString found = formatText(Localization::t("motifFound", language), {12345});
        EXPECT_TRUE(found.contains(QStringLiteral("12345"))) << utf8(found);
        EXPECT_TRUE(Localization::t("recordsFound", language).contains(QStringLiteral("%d")));
    }
}
