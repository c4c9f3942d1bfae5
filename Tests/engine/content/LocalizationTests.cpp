#include "engine/content/Localization.h"

#include <gtest/gtest.h>

using namespace sorvid;

TEST(Localization, LanguageCodesAreExact)
{
    EXPECT_EQ(appLanguageFromRaw(QStringLiteral("nl")), AppLanguage::nl);
    EXPECT_EQ(appLanguageFromRaw(QStringLiteral("NL")), std::nullopt);
    EXPECT_EQ(appLanguageFromRaw(QStringLiteral("de-DE")), std::nullopt);
}

TEST(Localization, StartLanguage)
{
    struct Case {
        std::optional<QString> stored;
        QStringList preferred;
        AppLanguage expected;
    };
    const Case cases[] = {
        {QStringLiteral("nl"), {QStringLiteral("de-DE")}, AppLanguage::nl},
        {QStringLiteral("NL"), {QStringLiteral("de-DE")}, AppLanguage::de},
        {std::nullopt, {QStringLiteral("fr-CA")}, AppLanguage::fr},
        {std::nullopt, {QStringLiteral("pt-BR")}, AppLanguage::en},
        {std::nullopt, {}, AppLanguage::en},
        {QStringLiteral("xx"), {QStringLiteral("nl-BE")}, AppLanguage::nl},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localization::startLanguage(c.stored, c.preferred), c.expected);
}

TEST(Localization, UnknownKeysComeBackUnchanged)
{
    EXPECT_EQ(Localization::t("no.such.key.anywhere", AppLanguage::fr), QStringLiteral("no.such.key.anywhere"));
    EXPECT_EQ(Localization::t("", AppLanguage::de), QString());
}

TEST(Localization, LabelledTakesTheLanguagesColon)
{
    const QString size = QStringLiteral("Size");
    EXPECT_EQ(labelled(size, QStringLiteral("17 KB"), AppLanguage::en), QStringLiteral("Size: 17 KB"));
    EXPECT_EQ(labelled(size, QStringLiteral("17 KB"), AppLanguage::nl), QStringLiteral("Size: 17 KB"));
    EXPECT_EQ(labelled(size, QStringLiteral("17 KB"), AppLanguage::fr), QStringLiteral("Size\u00a0: 17 KB"));
}

// A counted text picks its zero, singular or plural key by the language's rule; a variant the tables do
// not hold falls back to the plural text under the key itself.
TEST(Localization, CountedTextsFollowEachLanguagesRule)
{
    struct Case {
        const char* key;
        double n;
        std::array<const char*, 4> expected; ///< de, en, fr, nl
    };
    const char* const cousin = "tree.rel.cousin";
    const char* const cousinOne = "tree.rel.cousin.one";
    const char* const cousinZero = "tree.rel.cousin.zero";
    const char* const records = "recordsFound";
    const char* const recordsOne = "recordsFound.one";
    const char* const callable = "bigy.x.quality.callable";
    const char* const callableOne = "bigy.x.quality.callable.one";
    const Case cases[] = {
        {cousin, 0, {cousinZero, cousinZero, cousinZero, cousinZero}},
        {cousin, 1, {cousinOne, cousinOne, cousinOne, cousinOne}},
        {cousin, 2, {cousin, cousin, cousin, cousin}},
        // Without a zero text French reads 0 as one, the other languages as many.
        {records, 0, {records, records, recordsOne, records}},
        {records, 1, {recordsOne, recordsOne, recordsOne, recordsOne}},
        {records, 2, {records, records, records, records}},
        {records, 1.5, {records, records, recordsOne, records}},
        {callable, 1.9, {callable, callable, callableOne, callable}},
        {callable, 2.0, {callable, callable, callable, callable}},
        // A key with no variants answers with itself for every count.
        {"ystr.none", 1, {"ystr.none", "ystr.none", "ystr.none", "ystr.none"}},
    };
    for (const Case& c : cases)
        for (AppLanguage language : allAppLanguages)
            EXPECT_EQ(countedKey(c.key, c.n, language), c.expected[std::size_t(language)])
                << c.key << " " << c.n << " in " << rawValue(language).toStdString();

    EXPECT_EQ(tCounted(records, 1, AppLanguage::fr), QStringLiteral("%d enregistrement"));
    EXPECT_EQ(tCounted(records, 0, AppLanguage::de), QStringLiteral("%d Datensätze"));
}
