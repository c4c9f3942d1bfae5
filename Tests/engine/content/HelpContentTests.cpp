#include "engine/content/Glossary.h"
#include "engine/content/GuideContent.h"
#include "engine/content/HelpContent.h"
#include "engine/content/NextSteps.h"
#include "engine/intake/GuideTopic.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

const char* code(AppLanguage language)
{
    switch (language) {
    case AppLanguage::de: return "de";
    case AppLanguage::en: return "en";
    case AppLanguage::fr: return "fr";
    case AppLanguage::nl: return "nl";
    }
    return "?";
}

// French writes a no-break space inside « » and before : ; ! ? – an ordinary space there would let the line
// break apart from its sign.
void expectFrenchSpacing(const QString& text, const std::string& where)
{
    static const QRegularExpression loose(QStringLiteral("« | »| [:;!?]"));
    EXPECT_FALSE(loose.match(text).hasMatch()) << where << ": " << text.toStdString();
}

} // namespace

TEST(Glossary, EveryEntryHasTitleAndTextInEveryLanguage)
{
    ASSERT_EQ(Glossary::keys().size(), 32u);
    EXPECT_EQ(Glossary::keys().front(), QStringLiteral("snp"));
    EXPECT_EQ(Glossary::keys().back(), QStringLiteral("liftover"));
    for (const QString& key : Glossary::keys()) {
        const Glossary::Entry* entry = Glossary::entry(key);
        ASSERT_NE(entry, nullptr) << key.toStdString();
        for (AppLanguage language : allAppLanguages) {
            const std::string where = key.toStdString() + "/" + code(language);
            ASSERT_TRUE(entry->title.count(language)) << where;
            ASSERT_TRUE(entry->text.count(language)) << where;
            EXPECT_FALSE(entry->title.at(language).isEmpty()) << where;
            EXPECT_FALSE(entry->text.at(language).isEmpty()) << where;
            if (language == AppLanguage::fr) {
                expectFrenchSpacing(entry->text.at(language), where);
            }
        }
    }
}

TEST(Glossary, AliasesLeadToKeysInOneStep)
{
    const auto& aliases = Glossary::aliases();
    EXPECT_EQ(aliases.size(), 24u);
    const QSet<QString> keys(Glossary::keys().begin(), Glossary::keys().end());
    for (const auto& [alias, key] : aliases) {
        EXPECT_TRUE(keys.contains(key)) << alias.toStdString();
        EXPECT_FALSE(keys.contains(alias)) << alias.toStdString();
    }
}

TEST(Glossary, FindsTermsByKeyOrAlias)
{
    struct Case {
        QString term;
        const char* key; // nullptr: no entry
    };
    const Case cases[] = {
        {QStringLiteral("SNPs"), "snp"},
        {QStringLiteral(" \tsNpS  "), "snp"},
        {QStringLiteral("\u00a0DP\u2009"), "dp"}, // no-break and thin spaces are Zs
        {QStringLiteral("GT"), "gt"},
        {QStringLiteral("gt"), "gt"},
        {QStringLiteral("GT\n"), nullptr}, // line breaks are not trimmed
        {QStringLiteral("Genetic Distance"), "geneticdistance"},
        {QStringLiteral("Genetic  Distance"), nullptr},
        {QStringLiteral("PASS"), "filter"},
        {QStringLiteral("GRCh37"), "reference"},
        {QStringLiteral("GRCh38"), "reference"},
        {QStringLiteral("homozygous"), "heterozygous"},
        {QStringLiteral("Homozygot"), "heterozygous"},
        {QStringLiteral("heterozygot"), "heterozygous"},
        {QStringLiteral("Private Varianten"), "private"},
        {QStringLiteral("Lesetiefe"), "dp"},
        {QStringLiteral("Depth"), "dp"},
        {QStringLiteral("BAI"), "bam"},
        {QStringLiteral(""), nullptr},
        {QStringLiteral("   "), nullptr},
        {QStringLiteral("AF"), nullptr},
    };
    for (const Case& c : cases) {
        const Glossary::Entry* found = Glossary::entry(c.term);
        if (c.key) {
            EXPECT_EQ(found, Glossary::entry(QString::fromLatin1(c.key))) << c.term.toStdString();
            EXPECT_NE(found, nullptr) << c.term.toStdString();
        } else {
            EXPECT_EQ(found, nullptr) << c.term.toStdString();
            EXPECT_EQ(Glossary::explanation(c.term, AppLanguage::de), std::nullopt) << c.term.toStdString();
        }
    }
}

TEST(Glossary, ExplanationsThatCarryFigures)
{
    struct Case {
        const char* key;
        const char* english;
    };
    const Case cases[] = {
        {"cm", "Measure of the length of a DNA segment in terms of inheritance (not letters). Parent and child share "
               "≈ 3,400 cM, first cousins ≈ 850 cM."},
        {"nocall", "The marker could not be measured reliably (“--”). 0.1–1.5 % is normal."},
        {"rsid", "Worldwide unique ID of a SNP in the dbSNP database, e.g. rs4477212."},
        {"read", "A single DNA fragment read by the sequencer (usually 100–150 letters)."},
        {"dp", "How many reads cover a position. From about 10 a call is considered well supported."},
        {"qual", "Phred score: 20 = 99 %, 30 = 99.9 % confidence that the variant is real."},
        {"gt", "Genotype in a VCF: 0 = reference, 1 = first alternative. 1/1 = both copies changed, 0/1 = mixed."},
        {"rcrs", "The mtDNA reference sequence (16,569 bases). Mutations are written as differences from it, e.g. "
                 "263G."},
        {"geneticdistance", "Number of mutation steps between two people (Y-STR or mtDNA). 0 = identical."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Glossary::explanation(QString::fromLatin1(c.key), AppLanguage::en), QString::fromUtf8(c.english))
            << c.key;

    // The other languages carry the same figures in their own number format.
    const auto text = [](const char* key, AppLanguage language) {
        return Glossary::explanation(QString::fromLatin1(key), language).value_or(QString());
    };
    EXPECT_TRUE(text("cm", AppLanguage::de).contains(QStringLiteral("≈ 3.400 cM")));
    EXPECT_TRUE(text("cm", AppLanguage::fr).contains(QStringLiteral("≈ 3\u202f400 cM")));
    EXPECT_TRUE(text("cm", AppLanguage::nl).contains(QStringLiteral("≈ 3.400 cM")));
    for (AppLanguage language : {AppLanguage::de, AppLanguage::fr, AppLanguage::nl}) {
        EXPECT_TRUE(text("nocall", language).contains(QStringLiteral("0,1–1,5"))) << code(language);
        EXPECT_TRUE(text("qual", language).contains(QStringLiteral("99,9"))) << code(language);
    }
    EXPECT_TRUE(text("rcrs", AppLanguage::de).contains(QStringLiteral("16.569 Basen")));
    EXPECT_TRUE(text("rcrs", AppLanguage::fr).contains(QStringLiteral("16\u202f569 bases")));
    EXPECT_TRUE(text("rcrs", AppLanguage::nl).contains(QStringLiteral("16.569 basen")));
    EXPECT_TRUE(text("nocall", AppLanguage::de).contains(QStringLiteral("„--“")));
    EXPECT_TRUE(text("nocall", AppLanguage::nl).contains(QStringLiteral("„--”")));
}

TEST(HelpContent, TwentyFiveSectionsInEveryLanguage)
{
    const auto english = HelpContent::sections(AppLanguage::en);
    ASSERT_EQ(english.size(), 25u);
    EXPECT_EQ(english.front().icon, QStringLiteral("sparkles"));
    EXPECT_EQ(english[11].title, QStringLiteral("Comparing files"));
    EXPECT_EQ(english[17].icon, QStringLiteral("paintpalette"));
    EXPECT_EQ(english.back().icon, QStringLiteral("cross.case"));
    for (AppLanguage language : allAppLanguages) {
        const auto sections = HelpContent::sections(language);
        ASSERT_EQ(sections.size(), 25u) << code(language);
        QSet<QString> titles;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const std::string where = std::string(code(language)) + " #" + std::to_string(i + 1);
            EXPECT_EQ(sections[i].icon, english[i].icon) << where;
            EXPECT_FALSE(sections[i].title.isEmpty()) << where;
            EXPECT_FALSE(sections[i].body.trimmed().isEmpty()) << where;
            titles.insert(sections[i].title);
            if (language != AppLanguage::en) {
                EXPECT_NE(sections[i].body, english[i].body) << where << " is not translated";
            }
            if (language == AppLanguage::fr) {
                expectFrenchSpacing(sections[i].title, where);
                expectFrenchSpacing(sections[i].body, where);
            }
        }
        EXPECT_EQ(titles.size(), 25) << code(language) << ": titles must be unique";

        const auto map = HelpContent::chromosomeMapSections(language);
        ASSERT_EQ(map.size(), 4u) << code(language);
        for (std::size_t i = 0; i < map.size(); ++i)
            EXPECT_EQ(map[i].title, sections[17 + i].title) << code(language);
    }
}

TEST(GuideContent, SixAnswersForEveryTopicAndLanguage)
{
    for (GuideTopic topic : GuideTopic::allCases) {
        for (AppLanguage language : allAppLanguages) {
            const std::string where = std::string(topic.rawValue()) + "/" + code(language);
            const QStringList answers = GuideContent::answers(topic, language);
            ASSERT_EQ(answers.size(), 6) << where;
            for (const QString& answer : answers) {
                EXPECT_FALSE(answer.trimmed().isEmpty()) << where;
                if (language == AppLanguage::fr) {
                    expectFrenchSpacing(answer, where);
                }
            }
            EXPECT_TRUE(answers[3].startsWith(QStringLiteral("• "))) << where << ": the can answer is a bullet list";
            if (language != AppLanguage::en) {
                EXPECT_NE(answers[0], GuideContent::answers(topic, AppLanguage::en)[0])
                    << where << " is not translated";
            }
        }
    }
}

TEST(GuideContent, TablesAndFallbacks)
{
    // Y-STR lives in the extra topics; each language has its own.
    const QStringList frenchSTR = GuideContent::answers(GuideTopic::ystr, AppLanguage::fr);
    EXPECT_NE(frenchSTR, GuideContent::answers(GuideTopic::unknown, AppLanguage::fr));
    EXPECT_NE(frenchSTR, GuideContent::answers(GuideTopic::ystr, AppLanguage::en));
    EXPECT_TRUE(frenchSTR[0].contains(QStringLiteral("Y-STR")));

    // A topic the tables do not hold is answered by the language's "unknown" answers.
    EXPECT_EQ(GuideContent::answers("noSuchTopic", AppLanguage::nl),
              GuideContent::answers(GuideTopic::unknown, AppLanguage::nl));
    EXPECT_NE(GuideContent::answers(GuideTopic::sequence, AppLanguage::nl),
              GuideContent::answers(GuideTopic::unknown, AppLanguage::nl));

    // The answers that carry figures read as fixed.
    const auto english = [](GuideTopic topic, int question) {
        return GuideContent::answers(topic, AppLanguage::en).value(question);
    };
    EXPECT_TRUE(english(GuideTopic::autosomal, 0).contains(QStringLiteral("About 600,000–700,000 selected positions")));
    EXPECT_TRUE(english(GuideTopic::autosomal, 4)
                    .startsWith(QStringLiteral(
                        "It is not a complete DNA sequence: only about 0.02 % of all positions were measured.")));
    EXPECT_TRUE(english(GuideTopic::yMatches, 3)
                    .contains(QStringLiteral("• Roughly estimate when the common ancestor lived (Big Y rule of thumb: "
                                             "about one non-matching SNP per "
                                             "~80 years).")));
    EXPECT_TRUE(english(GuideTopic::mtFasta, 0).contains(QStringLiteral("about 16,569 letters (A, C, G, T)")));
    EXPECT_TRUE(
        english(GuideTopic::bed, 4)
            .startsWith(QStringLiteral(
                "No mutations, no haplogroup. Note: coordinates are 0-based (the first base is number 0) and the end "
                "position is excluded.")));
}

TEST(NextSteps, StepsPerTopicAndLanguage)
{
    struct Case {
        GuideTopic topic;
        int steps;
    };
    const Case cases[] = {
        {GuideTopic::autosomal, 4}, {GuideTopic::yVariants, 4}, {GuideTopic::yMatches, 3}, {GuideTopic::ystr, 2},
        {GuideTopic::mtFasta, 3},   {GuideTopic::vcf, 2},       {GuideTopic::bam, 2},      {GuideTopic::bed, 2},
        {GuideTopic::sequence, 0},  {GuideTopic::unknown, 0},
    };
    for (const Case& c : cases) {
        const QStringList english = NextSteps::items(c.topic, AppLanguage::en);
        for (AppLanguage language : allAppLanguages) {
            const std::string where = std::string(c.topic.rawValue()) + "/" + code(language);
            const QStringList steps = NextSteps::items(c.topic, language);
            ASSERT_EQ(steps.size(), c.steps) << where;
            for (qsizetype i = 0; i < steps.size(); ++i) {
                EXPECT_FALSE(steps[i].isEmpty()) << where;
                if (language != AppLanguage::en) {
                    EXPECT_NE(steps[i], english[i]) << where << " is not translated";
                }
                if (language == AppLanguage::fr) {
                    expectFrenchSpacing(steps[i], where);
                }
            }
        }
    }
    EXPECT_EQ(NextSteps::items(GuideTopic::autosomal, AppLanguage::en).first(),
              QStringLiteral("Compare with a relative’s raw data (“Compare” button) – check a suspected relationship "
                             "right here."));
    EXPECT_TRUE(NextSteps::items("noSuchTopic", AppLanguage::de).isEmpty());
}

// The shipped tables have every language, so the fallbacks are exercised on small tables that lack some.
TEST(HelpContent, FallbacksWhenALanguageIsMissing)
{
    const auto parse = [](const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); };

    const auto guides = GuideContent::Tables::parse(parse(R"({
        "base": {"en": {"bam": ["en bam"], "unknown": ["en unknown"]}, "nl": {"unknown": ["nl unknown"]}},
        "extraTopics": {"en": {"ystr": ["en ystr"]}, "de": {"ystr": ["de ystr"]}}})"));
    EXPECT_EQ(guides.answers("ystr", AppLanguage::de), QStringList{QStringLiteral("de ystr")});
    EXPECT_EQ(guides.answers("ystr", AppLanguage::nl), QStringList{QStringLiteral("en ystr")});
    EXPECT_EQ(guides.answers("bam", AppLanguage::nl), QStringList{QStringLiteral("nl unknown")});
    EXPECT_EQ(guides.answers("bam", AppLanguage::en), QStringList{QStringLiteral("en bam")});
    EXPECT_TRUE(guides.answers("bam", AppLanguage::fr).isEmpty());

    const auto steps = NextSteps::Table::parse(parse(R"({
        "vcf": {"en": ["one", "two"], "fr": ["un"]}, "bed": {"de": ["eins"]}})"));
    EXPECT_EQ(steps.items("vcf", AppLanguage::fr), QStringList{QStringLiteral("un")});
    EXPECT_EQ(steps.items("vcf", AppLanguage::nl), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_TRUE(steps.items("bed", AppLanguage::nl).isEmpty());
    EXPECT_TRUE(steps.items("bam", AppLanguage::en).isEmpty());

    const auto help = HelpContent::Tables::parse(parse(R"({
        "base": {"fr": [{"icon": "a", "title": "A", "body": "a"}]},
        "featureSections": {"en": [{"icon": "f", "title": "F", "body": "f"}]},
        "chromosomeMapSections": {"en": [{"icon": "m", "title": "M", "body": "m"}]},
        "referenceDataSections": {"fr": [{"icon": "r", "title": "R", "body": "r"}]}})"));
    QStringList titles;
    for (const auto& section : help.sections(AppLanguage::fr))
        titles.append(section.title);
    // Feature sections fall back to English; chromosome-map sections do not.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("R")}));
    EXPECT_TRUE(help.chromosomeMapSections(AppLanguage::fr).empty());
    EXPECT_EQ(help.chromosomeMapSections(AppLanguage::en).size(), 1u);

    Glossary::Entry englishOnly;
    englishOnly.text[AppLanguage::en] = QStringLiteral("text");
    EXPECT_EQ(Glossary::explanation(englishOnly, AppLanguage::nl), QStringLiteral("text"));
    EXPECT_EQ(Glossary::explanation(Glossary::Entry{}, AppLanguage::nl), std::nullopt);
}
