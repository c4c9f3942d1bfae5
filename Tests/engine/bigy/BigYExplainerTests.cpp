#include "engine/bigy/BigYExplainer.h"
#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace sorvid;

namespace {

/// The key itself, with the placeholders it carries in English, so that a test reads which text was used.
QString keyed(const char* key)
{
    const QString english = Localization::t(key, AppLanguage::en);
    QString marks;
    for (const QString& placeholder : placeholdersOf(english))
        marks += QLatin1Char(' ') + placeholder;
    return QString::fromLatin1(key) + marks;
}

const Translator keys = [](const char* key) { return keyed(key); };
const Translator english = [](const char* key) { return Localization::t(key, AppLanguage::en); };

VariantCheck check(std::optional<const char*> name, std::int64_t position, Verdict verdict,
                   std::optional<ReadCaution> caution = std::nullopt, std::optional<bool> onTree = std::nullopt)
{
    VariantCheck c;
    if (name)
        c.name = QString::fromLatin1(*name);
    c.position = position;
    c.verdict = verdict;
    c.caution = caution;
    c.onTree = onTree;
    return c;
}

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

BigYMatch match(const char* name, QStringList nonMatching, bool listed = true)
{
    BigYMatch m;
    m.name = QString::fromLatin1(name);
    m.nonMatching = std::move(nonMatching);
    m.nonMatchingListed = listed;
    return m;
}

QStringList ids(const std::vector<BigYExplanationSection>& sections)
{
    QStringList out;
    for (const auto& section : sections)
        out.append(section.id);
    return out;
}

const BigYExplanationSection& section(const std::vector<BigYExplanationSection>& sections, const char* id)
{
    for (const auto& s : sections)
        if (s.id == QLatin1String(id))
            return s;
    throw std::runtime_error(std::string("no section ") + id);
}

BigYReport reportWithMatches(std::vector<BigYMatch> matches)
{
    BigYReport report;
    report.files.matches = "/m.csv";
    report.files.vcf = "/v.vcf";
    report.matches = std::move(matches);
    return report;
}

} // namespace

TEST(BigYExplainer, SectionsFollowTheFilesAtHand)
{
    BigYReport report;
    EXPECT_EQ(ids(BigYExplainer::sections(report, std::nullopt, true, keys, AppLanguage::en)),
              (QStringList{QStringLiteral("where"), QStringLiteral("quality")}));

    report.files.matches = "/m.csv";
    const auto empty = BigYExplainer::sections(report, std::nullopt, true, keys, AppLanguage::en);
    EXPECT_EQ(ids(empty).size(), 3);
    EXPECT_EQ(section(empty, "match").paragraphs, QStringList{QStringLiteral("bigy.x.match.none")});
    EXPECT_TRUE(section(empty, "match").source.isEmpty());

    // An unreadable list is said to be unreadable, not empty.
    report.matchListError = QStringLiteral("broken");
    const auto failed = BigYExplainer::sections(report, std::nullopt, true, english, AppLanguage::en);
    EXPECT_TRUE(section(failed, "match").paragraphs.front().contains(QLatin1String("broken")));
    EXPECT_NE(section(failed, "match").paragraphs.front(), english("bigy.x.match.none"));
}

TEST(BigYExplainer, QualityRemarksCompareExactFigures)
{
    struct Case {
        std::int64_t callable;
        std::int64_t median;
        const char* callableText;
        const char* depthKey;
    };
    const Case cases[] = {
        {11'999'999, 14, "12.00", "bigy.x.quality.depth.low"},
        {12'000'000, 15, "12.00", "bigy.x.quality.depth.ok"},
    };
    for (const Case& c : cases) {
        BigYReport report;
        report.files.vcf = "/v.vcf";
        report.callableBases = c.callable;
        report.medianDepthDerived = c.median;
        const auto quality =
            section(BigYExplainer::sections(report, std::nullopt, false, english, AppLanguage::en), "quality");
        ASSERT_EQ(quality.paragraphs.size(), 2);
        EXPECT_TRUE(quality.paragraphs[0].contains(QLatin1String(c.callableText)));
        EXPECT_TRUE(quality.paragraphs[0].endsWith(
            english(c.callable < 12'000'000 ? "bigy.x.quality.callable.low" : "bigy.x.quality.callable.ok")));
        EXPECT_TRUE(quality.paragraphs[1].endsWith(english(c.depthKey)));
    }
}

TEST(BigYExplainer, PrivateTableIsCutButTheSummaryCountsAll)
{
    BigYReport report;
    report.files.privateVariants = "/p.csv";
    report.files.vcf = "/v.vcf";
    for (int i = 0; i < 150; ++i)
        report.privateChecks.push_back(check(std::nullopt, 1000 + i, i % 3 ? Verdict::confirmed : Verdict::weak,
                                             i % 5 == 1 ? std::optional(ReadCaution::mixedReads) : std::nullopt));
    const auto privateSection =
        section(BigYExplainer::sections(report, std::nullopt, false, english, AppLanguage::en), "private");
    EXPECT_EQ(privateSection.tableRows.size(), 100u);
    EXPECT_TRUE(privateSection.paragraphs[0].contains(QLatin1String("150")));
    std::int64_t good = 0;
    for (const auto& c : report.privateChecks)
        good += c.verdict == Verdict::confirmed && !c.caution;
    EXPECT_EQ(privateSection.closing, QStringList{formatText(english("bigy.x.private.summary"), {good, 150 - good})});
}

TEST(BigYExplainer, ReadsTextCountsTheReadsOfTheDerivedAllele)
{
    VariantCheck c = check(std::nullopt, 5, Verdict::confirmed);
    EXPECT_EQ(BigYExplainer::readsText(c, english), QStringLiteral("\u2013"));
    c.site = VCFSite{};
    c.site->ref = "G";
    c.site->alt = {"A"};
    c.site->depth = 31;
    EXPECT_EQ(BigYExplainer::readsText(c, english), QStringLiteral("31"));
    c.site->alleleDepths = {3, 27};
    c.derived = QStringLiteral("A");
    EXPECT_EQ(BigYExplainer::readsText(c, english), QStringLiteral("27 of 30"));
    c.derived = QStringLiteral("G"); // the derived allele is the reference base
    EXPECT_EQ(BigYExplainer::readsText(c, english), QStringLiteral("3 of 30"));
    c.site->alleleDepths = {INT64_MAX, 5};
    EXPECT_EQ(BigYExplainer::readsText(c, english), QStringLiteral("31"));
}

TEST(BigYExplainer, ClassifiesDifferencesByTheMansOwnChecks)
{
    BigYReport report = reportWithMatches({});
    report.privateChecks = {check(std::nullopt, 2000, Verdict::confirmed)};
    report.namedChecks = {check("BY77", 3000, Verdict::weak, std::nullopt, true),
                          check("FT9", 4000, Verdict::confirmed, ReadCaution::excessDepth, false)};
    const BigYMatch m = match("A", list({"2000", "by77", "4000", " 2000", "9000", "X1"}));
    std::vector<BigYNonMatching::Side> sides;
    for (const auto& item : BigYExplainer::classify(m, report))
        sides.push_back(item.side);
    using S = BigYNonMatching::Side;
    EXPECT_EQ(sides, (std::vector<S>{S::minePrivate, S::mine, S::mine, S::other, S::other, S::other}));
    EXPECT_EQ(BigYExplainer::reliableCount(BigYExplainer::classify(m, report)), 4);

    // With regions, a position they do not cover cannot be assigned and is not counted.
    const test::TempDir dir;
    test::writeFile(dir / "regions.bed", "chrY\t0\t5000\n");
    report.regions = IntervalSet::loadBED(dir / "regions.bed");
    const auto items = BigYExplainer::classify(m, report);
    EXPECT_EQ(items[4].side, S::unreadable);
    EXPECT_EQ(BigYExplainer::reliableCount(items), 3);
}

TEST(BigYExplainer, MatchAndAgeTextsFollowTheCounts)
{
    struct Case {
        std::vector<std::pair<std::optional<const char*>, Verdict>> mine; // named checks the match lists
        int others;
        const char* countKey;
        const char* ageKey;
        bool few;
    };
    const Case cases[] = {
        {{}, 5, "bigy.x.match.countSame", "bigy.x.age.one", true},
        {{{"A1", Verdict::weak}}, 5, "bigy.x.match.count", "bigy.x.age.two", false},
    };
    for (const Case& c : cases) {
        BigYReport report = reportWithMatches({});
        QStringList labels;
        for (const auto& [name, verdict] : c.mine) {
            report.namedChecks.push_back(check(*name, 100, verdict, std::nullopt, true));
            labels.append(QString::fromLatin1(*name));
        }
        for (int i = 0; i < c.others; ++i)
            labels.append(QStringLiteral("OTHER%1").arg(i));
        report.matches = {match("Far", labels + QStringList{QStringLiteral("X")}), match("Near", labels)};
        const auto sections = BigYExplainer::sections(report, 1950, false, keys, AppLanguage::en);
        const auto& matchSection = section(sections, "match");
        EXPECT_EQ(matchSection.closing.front().section(QLatin1Char(' '), 0, 0), QLatin1String(c.countKey));
        EXPECT_EQ(matchSection.tableRows.size(), std::size_t(labels.size()));
        const auto& age = section(sections, "age");
        EXPECT_TRUE(age.paragraphs[1].startsWith(QLatin1String(c.ageKey)));
        EXPECT_TRUE(age.paragraphs.contains(QStringLiteral("bigy.x.age.few")) == c.few);
        EXPECT_TRUE(age.paragraphs[2].startsWith(QLatin1String("bigy.x.age.calendar")));
        // showNames false: the name of the closest match appears nowhere.
        for (const auto& s : sections)
            for (const QString& p : s.paragraphs + s.closing)
                EXPECT_FALSE(p.contains(QLatin1String("Near")));
    }
}

TEST(BigYExplainer, CalendarLineOnlyForPlausibleBirthYears)
{
    BigYReport report = reportWithMatches({match("A", {QStringLiteral("X1")})});
    for (const auto& [year, shown] :
         std::vector<std::pair<int, bool>>{{1800, false}, {1801, true}, {2099, true}, {2100, false}}) {
        const auto age = section(BigYExplainer::sections(report, year, true, keys, AppLanguage::en), "age");
        bool calendar = false;
        for (const QString& p : age.paragraphs)
            calendar = calendar || p.startsWith(QLatin1String("bigy.x.age.calendar"));
        EXPECT_EQ(calendar, shown) << year;
    }
}

TEST(BigYExplainer, NoDifferencesListedGivesNoCountAndNoAge)
{
    // A list without the column says nothing about differences; it must not read as a very close match.
    const BigYReport unlisted = reportWithMatches({match("A", {}, false), match("B", {}, false)});
    const auto sections = BigYExplainer::sections(unlisted, 1950, true, keys, AppLanguage::en);
    EXPECT_EQ(ids(sections).size(), 3);
    EXPECT_TRUE(section(sections, "match").paragraphs.contains(QStringLiteral("bigy.x.match.nm.unlisted")));

    // A listed but empty column is the provider saying there are none.
    const BigYReport none = reportWithMatches({match("A", {})});
    const auto zero = BigYExplainer::sections(none, std::nullopt, true, keys, AppLanguage::en);
    EXPECT_TRUE(section(zero, "match").paragraphs.contains(QStringLiteral("bigy.x.match.nm.zero")));
    EXPECT_TRUE(section(zero, "age").paragraphs[1].startsWith(QLatin1String("bigy.x.age.zero")));
}

TEST(BigYExplainer, SameBranchMarksOnTreeVariants)
{
    BigYReport report = reportWithMatches({});
    report.haplogroup = YHaplogroupResult{};
    report.haplogroup->haplogroup = QStringLiteral("R-BY1");
    report.namedChecks = {check("A1", 100, Verdict::confirmed, std::nullopt, true)};
    BigYMatch m = match("A", {QStringLiteral("A1")});
    m.haplogroup = QStringLiteral("R-BY1");
    report.matches = {m};
    const auto same = section(BigYExplainer::sections(report, std::nullopt, true, english, AppLanguage::en), "match");
    EXPECT_TRUE(same.paragraphs[0].contains(formatText(english("bigy.x.match.same"), {QStringLiteral("R-BY1")})));
    EXPECT_TRUE(same.tableRows[0][2].endsWith(english("bigy.x.rel.onTree")));

    report.haplogroup.reset();
    const auto unknown =
        section(BigYExplainer::sections(report, std::nullopt, true, english, AppLanguage::en), "match");
    EXPECT_FALSE(unknown.paragraphs[0].contains(QLatin1String("R-BY1")));

    // The STR distances of the closest match are listed as label and value, as the language writes them.
    m.y37 = 2;
    m.y111 = 7;
    m.strDifference = 5;
    m.strCompared = 389;
    report.matches = {m};
    const Translator french = [](const char* key) { return Localization::t(key, AppLanguage::fr); };
    for (const auto& [t, language, y37, y111] :
         {std::tuple{english, AppLanguage::en, "Y-37: 2", "Y-111: 7"},
          std::tuple{french, AppLanguage::fr, "Y-37\u00a0: 2", "Y-111\u00a0: 7"}}) {
        const auto str = section(BigYExplainer::sections(report, std::nullopt, true, t, language), "match").closing;
        const QString expected = formatText(t("bigy.x.match.str"),
                                            {QString::fromUtf8(y37) + QStringLiteral(", ") + QString::fromUtf8(y111)
                                             + QStringLiteral(", ") + formatText(t("bigy.x.match.strBig"), {5, 389})});
        EXPECT_TRUE(str.contains(expected)) << str.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_DOUBLE_EQ(BigYExplainer::yearsPerSNP(12'000'000), 1.0 / (12'000'000 * 8.21e-10));
    EXPECT_DOUBLE_EQ(BigYExplainer::yearsPerSNP(1'000'000), 83.0);
}

TEST(BigYExplainer, TheTreeOfThePlacementIsNamedInTheReadersLanguage)
{
    BigYReport report;
    report.haplogroup = YHaplogroupResult{};
    report.haplogroup->haplogroup = QStringLiteral("R-M269");
    const Translator german = [](const char* key) { return Localization::t(key, AppLanguage::de); };
    for (const auto& [source, shown] : {std::pair{YTree::backbone().sourceName(), "Grundgerüst (eingebaut)"},
                                        std::pair{QStringLiteral("YFull"), "YFull-Baum (detailliert)"},
                                        std::pair{QStringLiteral("FTDNA"), "FTDNA"}}) {
        report.haplogroup->treeSource = source;
        const QString line =
            section(BigYExplainer::sections(report, std::nullopt, true, german, AppLanguage::de), "where").source;
        EXPECT_TRUE(line.contains(QLatin1Char('(') + QString::fromUtf8(shown) + QLatin1Char(')')))
            << line.toStdString();
    }
}

// The named-variants sentence never says "1 of them have" or "the remaining 0 are known".
TEST(BigYExplainer, NamedVariantsSentenceFitsItsCounts)
{
    struct Case {
        std::int64_t total, onTree;
        const char* key;
    };
    const Case cases[] = {
        {1, 1, "bigy.x.where.named.one"},     {1, 0, "bigy.x.where.named.oneOff"},
        {2, 2, "bigy.x.where.named.zero"},    {2, 0, "bigy.x.where.named.none"},
        {2, 1, "bigy.x.where.named.pair"},    {3, 1, "bigy.x.where.named.oneOnTree"},
        {3, 2, "bigy.x.where.named.oneLeft"}, {4, 2, "bigy.x.where.named"},
        {400, 0, "bigy.x.where.named.none"},  {400, 400, "bigy.x.where.named.zero"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(BigYExplainer::namedVariantsKey(c.total, c.onTree), c.key) << c.total << "/" << c.onTree;

    // Filled as the explanation fills it, every text names the counts it keeps.
    for (const Case& c : cases)
        for (AppLanguage language : allAppLanguages) {
            const QString text = formatText(Localization::t(c.key, language), {c.total, c.onTree, c.total - c.onTree});
            EXPECT_FALSE(text.contains(QLatin1Char('%'))) << text.toStdString();
        }
}

TEST(BigYExplainer, CallableMillionsReadInTheLanguage)
{
    const Translator french = [](const char* key) { return Localization::t(key, AppLanguage::fr); };
    const Translator dutch = [](const char* key) { return Localization::t(key, AppLanguage::nl); };
    BigYReport report;
    const auto first = [&](std::int64_t callable, const Translator& t, AppLanguage language) {
        report.callableBases = callable;
        return section(BigYExplainer::sections(report, std::nullopt, false, t, language), "quality").paragraphs[0];
    };
    EXPECT_TRUE(first(1'500'000, french, AppLanguage::fr).contains(QStringLiteral("1,50 million de positions")));
    EXPECT_TRUE(first(11'900'000, french, AppLanguage::fr).contains(QStringLiteral("11,90 millions de positions")));
    EXPECT_TRUE(first(100'000, dutch, AppLanguage::nl).contains(QStringLiteral("0,10 miljoen posities")));
    EXPECT_TRUE(first(1'500'000, english, AppLanguage::en).contains(QStringLiteral("1.50 million positions")));
    // A small region file is not rounded up to twice its size: the figures of the report say 0.05 Mb too.
    EXPECT_TRUE(first(50'000, english, AppLanguage::en).contains(QStringLiteral("0.05 million positions")));
    EXPECT_EQ(BigYExplainer::callableMillions(50'000, AppLanguage::de), QStringLiteral("0,05"));
}

// The columns holding sentences take a table's spare room; a table of short values gives it to its last
// column, and a section without a table to none.
TEST(BigYExplainer, SentenceColumnsTakeTheSpareRoom)
{
    const QString sentence = QStringLiteral("not assignable: not read reliably in your test");
    struct Case {
        std::vector<QStringList> rows;
        std::vector<int> wide;
    };
    const Case cases[] = {
        {{{QStringLiteral("FGC1"), QStringLiteral("you"), sentence}}, {2}},
        {{{QStringLiteral("FGC1"), sentence, QStringLiteral("well supported")},
          {QStringLiteral("A2"), QStringLiteral("you"), sentence}},
         {1, 2}},
        {{{QStringLiteral("10111592"), QStringLiteral("A→G"), QStringLiteral("31 of 31")}}, {2}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        BigYExplanationSection section;
        section.tableHeaders = {QStringLiteral("Variant"), QStringLiteral("Carried by"), QStringLiteral("How sure?")};
        section.tableRows = c.rows;
        EXPECT_EQ(section.wideColumns(), c.wide) << c.rows.size();
    }
}
