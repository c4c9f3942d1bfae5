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
