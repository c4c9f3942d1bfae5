#include "engine/content/GuideContent.h"
#include "engine/content/HelpContent.h"
#include "engine/content/Localization.h"
#include "engine/content/NextSteps.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "support/QuietWindows.h"
#include "support/TestSupport.h"
#include "views/content/FileGuideView.h"
#include "views/content/GlossaryViews.h"
#include "views/content/HelpView.h"
#include "views/content/NextStepsCard.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Text.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

DNAFileSummary summary(const char* path, DNAFileKind kind, const char* owner)
{
    DNAFileSummary file;
    file.url = file.id = path;
    file.name = QString::fromStdString(file.url.filename().string());
    file.kind = kind;
    file.owner = QString::fromLatin1(owner);
    return file;
}

class ContentViewsTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::shared().setLanguage(AppLanguage::en); }
    void TearDown() override
    {
        test::closeAppWindows();
        Localization::shared().setLanguage(AppLanguage::en);
    }
};

/// The texts of the wrapped labels below widget, in order.
QStringList texts(const QWidget* widget)
{
    QStringList out;
    for (const kit::Label* label : widget->findChildren<kit::Label*>())
        if (!label->text().isEmpty())
            out << label->text();
    return out;
}

} // namespace

TEST_F(ContentViewsTest, TheGlossaryButtonOpensTheCardByKeyOrAliasAndFollowsTheLanguage)
{
    QWidget host;
    auto* byKey = new GlossaryButton(QStringLiteral(" Read "), &host);
    auto* byAlias = new GlossaryButton(QStringLiteral("reads"), &host);
    auto* unknown = new GlossaryButton(QStringLiteral("no such term"), &host);
    host.show();
    EXPECT_FALSE(unknown->isVisible());
    EXPECT_EQ(unknown->size(), QSize(0, 0));

    QTest::mouseClick(byKey, Qt::LeftButton);
    ASSERT_TRUE(byKey->isShowing());
    EXPECT_EQ(byKey->card()->title(), QStringLiteral("Read"));
    EXPECT_EQ(byKey->card()->explanation(), *Glossary::explanation(QStringLiteral("read"), AppLanguage::en));
    // The card is never cut: its height is what its width needs.
    EXPECT_GE(byKey->card()->height(), byKey->card()->layout()->totalHeightForWidth(300));

    Localization::shared().setLanguage(AppLanguage::fr);
    EXPECT_EQ(byKey->card()->title(), QStringLiteral("Lecture (read)"));
    EXPECT_EQ(byKey->card()->explanation(), *Glossary::explanation(QStringLiteral("read"), AppLanguage::fr));

    // A click outside the card closes it; the next press opens it again.
    auto* popover = byKey->findChild<kit::Popover*>();
    QTest::mouseClick(popover, Qt::LeftButton, {}, QPoint(-20, -20));
    QApplication::processEvents();
    EXPECT_FALSE(byKey->isShowing());
    QTest::mouseClick(byKey, Qt::LeftButton);
    EXPECT_TRUE(byKey->isShowing());
    QTest::mouseClick(byKey, Qt::LeftButton); // pressed again: closes
    EXPECT_FALSE(byKey->isShowing());

    // A press on the button while the card is open reaches the card first: it closes, and the press is not
    // handed on to the button, which would open the card again.
    QTest::mouseClick(byKey, Qt::LeftButton);
    popover = byKey->findChildren<kit::Popover*>().constLast();
    const QPoint onButton = popover->mapFromGlobal(byKey->mapToGlobal(QPoint(2, 2)));
    QTest::mousePress(popover, Qt::LeftButton, {}, onButton);
    EXPECT_FALSE(byKey->isShowing());
    EXPECT_TRUE(popover->testAttribute(Qt::WA_NoMouseReplay));

    QTest::mouseClick(byAlias, Qt::LeftButton);
    ASSERT_TRUE(byAlias->isShowing());
    EXPECT_EQ(byAlias->card()->title(), QStringLiteral("Lecture (read)"));
}

TEST_F(ContentViewsTest, ButtonsExplainInTheirToolTipChipsDoNotAndStripsSkipUnknownTerms)
{
    GlossaryButton button(QStringLiteral("geneticdistance"));
    QTextDocument tip;
    tip.setHtml(button.toolTip());
    EXPECT_EQ(tip.toPlainText(), *Glossary::explanation(QStringLiteral("geneticdistance"), AppLanguage::en));
    GlossaryChip chip(QStringLiteral("geneticdistance"));
    EXPECT_TRUE(chip.toolTip().isEmpty());
    EXPECT_EQ(chip.text(), Glossary::entry(QStringLiteral("geneticdistance"))->title.at(AppLanguage::en));
    EXPECT_EQ(chip.minimumSizeHint(), chip.sizeHint()); // never truncated

    GlossaryStrip strip({QStringLiteral("snp"), QStringLiteral("nothing"), QStringLiteral("CM")});
    QStringList terms;
    for (GlossaryChip* c : strip.chips())
        terms << c->term();
    EXPECT_EQ(terms, (QStringList{QStringLiteral("snp"), QStringLiteral("CM")}));
    EXPECT_TRUE(texts(&strip).contains(t("glossary.terms")));
    GlossaryStrip empty({QStringLiteral("nothing")});
    EXPECT_TRUE(empty.chips().isEmpty());
    EXPECT_EQ(texts(&empty), QStringList{t("glossary.terms")});
}

TEST_F(ContentViewsTest, TheGuideShowsTheSixAnswersOfTheFileTopicInTheCurrentLanguage)
{
    Settings::shared().remove(showGuideKey);
    const DNAFileSummary strFile = summary("/data/Karl/Karl_Y-STR.csv", DNAFileKind::yDNA, "Karl");
    FileGuideView guide(strFile);
    EXPECT_EQ(guide.topic(), GuideTopic::ystr);
    EXPECT_TRUE(guide.isExpanded()); // the default of the stored flag
    for (AppLanguage language : {AppLanguage::en, AppLanguage::fr}) {
        Localization::shared().setLanguage(language);
        const QStringList shown = texts(guide.disclosure()->content());
        const QStringList answers = GuideContent::answers(GuideTopic::ystr, language);
        ASSERT_EQ(answers.size(), 6);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_TRUE(shown.contains(answers[qsizetype(i)]));
            EXPECT_TRUE(shown.contains(t(GuideContent::questionKeys[i])));
        }
    }
    // Closing it here closes it for every other file too.
    FileGuideView other(summary("/data/Anna/a.bed", DNAFileKind::regions, "Anna"));
    guide.disclosure()->toggle()->click();
    EXPECT_FALSE(guide.disclosure()->content()->isVisibleTo(&guide));
    EXPECT_FALSE(other.isExpanded());
    EXPECT_FALSE(Settings::shared().flag(showGuideKey, true));
    Settings::shared().remove(showGuideKey);
}

TEST_F(ContentViewsTest, HelpListsEverySectionOfTheLanguageAndReturnCloses)
{
    kit::AppWindows::show(QStringLiteral("help"), "help.title", {}, QSize(820, 760), {}, [] { return new HelpView; });
    QWidget* window = kit::AppWindows::window(QStringLiteral("help"));
    auto* help = window->findChild<HelpView*>();
    for (AppLanguage language : allAppLanguages) {
        Localization::shared().setLanguage(language);
        QStringList expected;
        for (const HelpContent::Section& section : HelpContent::sections(language))
            expected << section.title;
        EXPECT_EQ(expected.size(), 25);
        EXPECT_EQ(help->sectionTitles(), expected);
        EXPECT_TRUE(texts(help).contains(HelpContent::sections(language).back().body));
    }
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("help")), nullptr);
}

TEST_F(ContentViewsTest, NextStepsFollowTheTopicAndTheLanguage)
{
    test::TempDir home;
    Settings settings(home / "settings.ini");
    DNAFileAnalyzer analyzer(settings);
    struct Uploads : test::QuietWindows {
        void uploadExport(const DNAFileSummary& file) override { opened << file.name; }
        QStringList opened;
    } windows;
    kit::Windows::install(&windows);
    struct Case {
        DNAFileSummary file;
        int steps;
        bool compare, report, upload;
    };
    const std::vector<Case> cases{
        {summary("/data/Anna/raw.csv", DNAFileKind::autosomal, "Anna"), 4, true, true, true},
        // A genome VCF belongs to no Big Y dataset: the check of one is not offered.
        {summary("/data/Anna/genome.vcf", DNAFileKind::autosomal, "Anna"), 1, true, true, false},
        {summary("/data/top.csv", DNAFileKind::autosomal, ""), 4, true, false, true},
        {summary("/data/Anna/mt.fasta", DNAFileKind::mitochondrial, "Anna"), 3, true, true, false},
        {summary("/data/Anna/BigY.bam", DNAFileKind::yDNA, "Anna"), 2, false, true, false},
        {summary("/data/Anna/reads.fa", DNAFileKind::autosomal, "Anna"), 0, false, false, false}, // sequence: no card
        {summary("/data/Anna/notes.txt", DNAFileKind::unknown, "Anna"), 0, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string name = c.file.name.toStdString();
        QWidget host;
        auto* card = new NextStepsCard(c.file, analyzer, &host);
        host.show();
        EXPECT_EQ(card->steps().size(), c.steps) << name;
        for (const QString& step : card->steps()) {
            EXPECT_TRUE(NextSteps::items(card->topic(), AppLanguage::en).contains(step)) << name;
            EXPECT_FALSE(step.contains(t("bigy.title"))) << name << ": no Big Y dataset here";
        }
        EXPECT_EQ(card->isVisible(), c.steps > 0) << name;
        if (c.steps > 0) {
            EXPECT_TRUE(texts(card).contains(QStringLiteral("1."))) << name;
        }
        EXPECT_EQ(card->compareButton() != nullptr, c.compare) << name;
        EXPECT_EQ(card->reportButton() != nullptr, c.report) << name;
        EXPECT_EQ(card->uploadButton() != nullptr, c.upload) << name;
        if (card->uploadButton())
            card->uploadButton()->click();
        if (card->reportButton()) {
            EXPECT_EQ(card->reportButton()->text(), t("report.create")) << name;
            card->reportButton()->click();
            EXPECT_EQ(analyzer.reportOwner(), QStringLiteral("Anna")) << name;
            analyzer.setReportOwner(std::nullopt);
        }
        if (card->compareButton()) {
            card->compareButton()->click();
            EXPECT_TRUE(analyzer.isCompareMode()) << name;
            EXPECT_EQ(analyzer.compareBase().value_or(DNAFileSummary{}).url, c.file.url) << name;
            analyzer.endComparison();
        }
    }
    EXPECT_EQ(windows.opened, (QStringList{QStringLiteral("raw.csv"), QStringLiteral("top.csv")}));
    kit::Windows::install(nullptr);

    NextStepsCard card(cases[0].file, analyzer);
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(card.steps(), NextSteps::items(GuideTopic::autosomal, AppLanguage::de));
    EXPECT_TRUE(texts(&card).contains(t("next.title")));
    EXPECT_EQ(card.reportButton()->text(), QStringLiteral("Familienbericht (PDF)"));
}
