#include "engine/content/HelpContent.h"
#include "engine/content/Localization.h"
#include "engine/foundation/BAMPileup.h"
#include "engine/interpretation/MedicalAccess.h"
#include "platform/folders/AppFolders.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "support/FileDialogs.h"
#include "support/FocusRingPixels.h"
#include "support/QuietWindows.h"
#include "support/TestSupport.h"
#include "views/content/FileGuideView.h"
#include "views/content/HelpView.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Form.h"
#include "views/kit/Text.h"
#include "views/shell/AboutView.h"
#include "views/shell/AppVersion.h"
#include "views/shell/Branding.h"
#include "views/shell/LanguageSelector.h"
#include "views/shell/OnboardingView.h"
#include "views/shell/SettingsView.h"
#include "views/shell/ShellWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

/// The launchers of the shell over an analyzer with its own settings file; every window closed after.
class ShellWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Localization::shared().setLanguage(AppLanguage::en);
        Settings::shared().remove(onboardingDoneKey);
        Settings::shared().remove(showGuideKey);
        kit::Windows::install(&m_windows);
    }
    void TearDown() override
    {
        test::closeAppWindows();
        Localization::shared().setLanguage(AppLanguage::en);
    }

    template <typename View>
    View* content(const QString& id)
    {
        QWidget* window = kit::AppWindows::window(id);
        return window ? window->findChild<View*>() : nullptr;
    }

    /// Makes the window active, so that its shortcuts answer keys.
    static void activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    test::TempDir m_home;
    Settings m_settings{m_home / "settings.ini"};
    DNAFileAnalyzer m_analyzer{m_settings};
    ShellWindows m_windows{m_analyzer};
};

} // namespace

TEST_F(ShellWindowsTest, EachWindowOpensOnceAtItsIdealSizeAndShrinksToItsMinimumOnly)
{
    struct Case {
        QString id;
        std::function<void()> open;
        QString title;
        QSize ideal;
        QSize minimum;
    };
    const std::vector<Case> cases{
        {QStringLiteral("about"), [&] { m_windows.about(); }, t("about"), {480, 560}, {420, 500}},
        {QStringLiteral("help"), [&] { m_windows.help(); }, t("help.title"), {820, 760}, {680, 560}},
        {QStringLiteral("settings"),
         [&] { m_windows.settings(m_analyzer); },
         t("settings.title"),
         {640, 720},
         {520, 520}},
        {QStringLiteral("onboarding"), [&] { m_windows.onboarding(); }, t("tour.show"), {560, 440}, {480, 380}},
        {QStringLiteral("search"), [&] { m_windows.search(m_analyzer); }, t("search.title"), {900, 680}, {760, 520}},
        {QStringLiteral("persons"), [&] { m_windows.persons(m_analyzer); }, t("person.title"), {900, 760}, {780, 600}},
        {QStringLiteral("upload./data/anna/raw.txt"),
         [&] {
             DNAFileSummary file;
             file.url = file.id = "/data/anna/raw.txt";
             file.name = QStringLiteral("raw.txt");
             m_windows.uploadExport(file);
         },
         t("upload.title") + QStringLiteral(" \u2013 raw.txt"),
         {580, 480},
         {520, 420}},
        {QStringLiteral("privacy"), [&] { m_windows.privacy(m_analyzer); }, t("privacy.title"), {820, 800}, {720, 620}},
        {QStringLiteral("refdata"), [&] { m_windows.referenceData(); }, t("refdata.title"), {700, 760}, {620, 600}},
        {QStringLiteral("multi"),
         [&] { m_windows.multiComparison(m_analyzer); },
         t("multi.title"),
         {1200, 820},
         {1040, 700}},
        {QStringLiteral("phasing"), [&] { m_windows.phasing(m_analyzer); }, t("phase.title"), {1200, 800}, {980, 620}},
        {QStringLiteral("painter"),
         [&] { m_windows.chromosomeMap(m_analyzer); },
         t("painter.title"),
         {1500, 1000},
         {1100, 760}},
        {QStringLiteral("medical"), [&] { m_windows.medical(m_analyzer); }, t("med.title"), {1200, 820}, {980, 620}},
        {QStringLiteral("updates"), [&] { m_windows.updates(); }, t("checkUpdates"), {540, 420}, {480, 360}},
        {QStringLiteral("pileup./data/anna/big.bam#chrY#2781480"),
         [&] {
             m_windows.pileup(PileupRequest{"/data/anna/big.bam", QStringLiteral("chrY"), 2781480, {}});
         },
         t("pileup.button") + QStringLiteral(" \u2013 chrY:2,781,480"),
         {900, 680},
         {780, 520}},
    };
    // The medical window opens only behind the consent.
    Settings::shared().setValue(MedicalAccess::enabledKey, true);
    Settings::shared().setValue(MedicalAccess::disclaimerAcceptedKey, true);
    for (const Case& c : cases) {
        Settings::shared().remove(QStringLiteral("SorvidWindow.") + c.id); // no remembered frame
        c.open();
        c.open();
        QWidget* window = kit::AppWindows::window(c.id);
        ASSERT_NE(window, nullptr) << c.id.toStdString();
        EXPECT_EQ(window->windowTitle(), c.title);
        // The ideal size, unless the screen is smaller; never below the minimum.
        const QSize screen = window->screen()->availableGeometry().size();
        EXPECT_EQ(window->size(), c.ideal.boundedTo(screen).expandedTo(c.minimum)) << c.id.toStdString();
        EXPECT_EQ(window->minimumSizeHint().expandedTo(window->minimumSize()), c.minimum) << c.id.toStdString();
        window->resize(100, 100);
        EXPECT_EQ(window->size(), c.minimum) << c.id.toStdString();
        kit::AppWindows::close(c.id);
    }
    Settings::shared().remove(MedicalAccess::enabledKey);
    Settings::shared().remove(MedicalAccess::disclaimerAcceptedKey);
}

TEST_F(ShellWindowsTest, TheTourStepsThroughItsPagesAndFinishingRemembersIt)
{
    m_windows.onboarding();
    auto* tour = content<OnboardingView>(QStringLiteral("onboarding"));
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->step(), 0);
    EXPECT_EQ(tour->title(), t("tour.1.title"));
    EXPECT_TRUE(tour->backButton()->isHidden());
    EXPECT_EQ(tour->forwardButton()->text(), t("tour.next"));

    for (int page = 1; page < 6; ++page)
        QTest::mouseClick(tour->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(tour->step(), 5);
    EXPECT_EQ(tour->title(), t("tour.6.title"));
    EXPECT_EQ(tour->forwardButton()->text(), t("tour.start"));
    QTest::mouseClick(tour->backButton(), Qt::LeftButton);
    EXPECT_EQ(tour->step(), 4);
    QTest::mouseClick(tour->forwardButton(), Qt::LeftButton);

    // The tour follows the language while it is open.
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(tour->title(), t("tour.6.title"));
    EXPECT_EQ(tour->forwardButton()->text(), t("tour.start"));

    EXPECT_FALSE(Settings::shared().flag(onboardingDoneKey));
    QWidget* window = kit::AppWindows::window(QStringLiteral("onboarding"));
    activate(window);
    QTest::keyClick(window, Qt::Key_Return); // the last page: Return starts
    EXPECT_TRUE(Settings::shared().flag(onboardingDoneKey));
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("onboarding")), nullptr);

    // Opened again, it begins on the first page.
    m_windows.onboarding();
    EXPECT_EQ(content<OnboardingView>(QStringLiteral("onboarding"))->step(), 0);
}

TEST_F(ShellWindowsTest, SkippingFinishesTheTourButClosingTheWindowDoesNot)
{
    m_windows.onboarding();
    kit::AppWindows::close(QStringLiteral("onboarding"));
    EXPECT_FALSE(Settings::shared().contains(onboardingDoneKey));

    m_windows.onboarding();
    auto* tour = content<OnboardingView>(QStringLiteral("onboarding"));
    QTest::mouseClick(tour->forwardButton(), Qt::LeftButton);
    QTest::mouseClick(tour->skipButton(), Qt::LeftButton);
    EXPECT_TRUE(Settings::shared().flag(onboardingDoneKey));
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("onboarding")), nullptr);
}

TEST_F(ShellWindowsTest, TheTourAtItsSmallestWrapsEveryPageWithoutCuttingIt)
{
    for (AppLanguage language : allAppLanguages) {
        Localization::shared().setLanguage(language);
        m_windows.onboarding();
        QWidget* window = kit::AppWindows::window(QStringLiteral("onboarding"));
        window->resize(480, 380);
        auto* tour = content<OnboardingView>(QStringLiteral("onboarding"));
        for (int page = 0; page < 6; ++page) {
            QApplication::processEvents();
            kit::Label* body = tour->bodyLabel();
            EXPECT_GE(body->height(), body->heightForWidth(body->width())) << rawValue(language).toStdString() << page;
            EXPECT_LT(body->geometry().bottom(), tour->forwardButton()->mapTo(tour, QPoint(0, 0)).y());
            if (page < 5)
                QTest::mouseClick(tour->forwardButton(), Qt::LeftButton);
        }
        kit::AppWindows::close(QStringLiteral("onboarding"));
    }
}

TEST_F(ShellWindowsTest, TheFlagsSwitchTheLanguageAndMarkOnlyTheCurrentOne)
{
    m_windows.help();
    auto* help = content<HelpView>(QStringLiteral("help"));
    LanguageSelector selector;
    const auto checked = [&] {
        QStringList codes;
        for (AppLanguage language : allAppLanguages)
            if (selector.tile(language)->isChecked())
                codes << rawValue(language);
        return codes;
    };
    EXPECT_EQ(checked(), QStringList{QStringLiteral("en")});
    QStringList order;
    for (auto* tile : selector.findChildren<LanguageTile*>())
        order << tile->objectName();
    EXPECT_EQ(order, (QStringList{QStringLiteral("language-de"), QStringLiteral("language-en"),
                                  QStringLiteral("language-fr"), QStringLiteral("language-nl")}));

    QTest::mouseClick(selector.tile(AppLanguage::fr), Qt::LeftButton);
    EXPECT_EQ(Localization::shared().language(), AppLanguage::fr);
    EXPECT_EQ(Settings::shared().text(QStringLiteral("sorvid_language")), QStringLiteral("fr"));
    EXPECT_EQ(checked(), QStringList{QStringLiteral("fr")});
    EXPECT_EQ(selector.accessibleName(), t("language"));
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("help"))->windowTitle(), t("help.title"));
    EXPECT_EQ(help->sectionTitles().value(0), HelpContent::sections(AppLanguage::fr).at(0).title);
    EXPECT_EQ(selector.tile(AppLanguage::fr)->accessibleName(), QStringLiteral("Fran\u00e7ais"));

    // The current tile clicked again keeps its mark.
    QTest::mouseClick(selector.tile(AppLanguage::fr), Qt::LeftButton);
    EXPECT_EQ(checked(), QStringList{QStringLiteral("fr")});
}

TEST_F(ShellWindowsTest, AboutShowsTheVersionAndCloses)
{
    m_windows.about();
    auto* about = content<AboutView>(QStringLiteral("about"));
    auto* version = about->findChild<kit::Label*>(QStringLiteral("aboutVersion"));
    EXPECT_EQ(version->text(), t("version") + QStringLiteral(" ") + currentVersion() + QStringLiteral(" (")
                                   + currentBuild() + QStringLiteral(")"));
    EXPECT_EQ(currentVersion(), QStringLiteral(SORVID_VERSION));
    Localization::shared().setLanguage(AppLanguage::nl);
    EXPECT_TRUE(version->text().startsWith(QStringLiteral("Versie ")));
    EXPECT_EQ(about->okButton()->text(), t("ok"));
    // The product name is a name, not a text to translate; the logo beside it is decoration.
    QStringList labels;
    for (const kit::Label* label : about->findChildren<kit::Label*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Sorvid Nucleora")));
    const auto* logo = about->findChild<SorvidLogo*>();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(220, 220));
    EXPECT_TRUE(logo->accessibleName().isEmpty());

    QWidget* window = kit::AppWindows::window(QStringLiteral("about"));
    activate(window);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("about")), nullptr);
}

TEST_F(ShellWindowsTest, SettingsWriteTheirKeysAndFollowChangesMadeElsewhere)
{
    m_windows.settings(m_analyzer);
    auto* settings = content<SettingsView>(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);

    // Nothing stored yet: the guide is open, no data folder is known, the storage path is shown but not made.
    EXPECT_TRUE(settings->guideToggle()->isChecked());
    EXPECT_EQ(settings->dataFolderShown(), QStringLiteral("\u2014"));
    EXPECT_FALSE(settings->revealDataFolderButton()->isEnabled());
    std::error_code ec;
    std::filesystem::remove_all(supportFolderLocation(), ec);
    EXPECT_EQ(settings->storageFolderShown(), toQString(supportFolderLocation()));
    EXPECT_FALSE(std::filesystem::exists(supportFolderLocation()));

    // The guide toggle and a file's guide are one stored flag.
    DNAFileSummary file;
    file.url = file.id = "/data/Anna/raw.csv";
    file.name = QStringLiteral("raw.csv");
    file.kind = DNAFileKind::autosomal;
    FileGuideView guide(file);
    QTest::mouseClick(settings->guideToggle(), Qt::LeftButton);
    EXPECT_FALSE(Settings::shared().flag(showGuideKey, true));
    EXPECT_FALSE(guide.isExpanded());
    guide.disclosure()->toggle()->click();
    EXPECT_TRUE(Settings::shared().flag(showGuideKey, false));
    EXPECT_TRUE(settings->guideToggle()->isChecked());

    // The tour button forgets that the tour was done and opens it.
    Settings::shared().setValue(onboardingDoneKey, true);
    QTest::mouseClick(settings->tourButton(), Qt::LeftButton);
    EXPECT_FALSE(Settings::shared().flag(onboardingDoneKey, true));
    EXPECT_NE(kit::AppWindows::window(QStringLiteral("onboarding")), nullptr);

    // The language choices set the language, and the window follows it.
    QTest::mouseClick(settings->languageChoice(0), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(Localization::shared().language(), AppLanguage::de);
    EXPECT_EQ(settings->closeButton()->text(), QStringLiteral("Schlie\u00dfen"));
    EXPECT_EQ(settings->findChild<kit::FormSection*>()->title(), QStringLiteral("Sprache"));
    EXPECT_TRUE(settings->languageChoice(0)->isChecked());

    QWidget* window = kit::AppWindows::window(QStringLiteral("settings"));
    activate(window);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("settings")), nullptr);
}

TEST_F(ShellWindowsTest, RefreshWithoutAFolderTakesTheStartUpFolderAndShowsIt)
{
    test::TempDir data;
    test::writeFile(data / "Anna" / "raw.txt", "# rsid\tchromosome\tposition\tgenotype\nrs1\t1\t100\tAA\n");
    ::setenv("SORVID_DATA_DIRECTORY", data.path().c_str(), 1);
    m_windows.settings(m_analyzer);
    auto* settings = content<SettingsView>(QStringLiteral("settings"));
    QTest::mouseClick(settings->refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return settings->dataFolderShown() == toQString(data.path()); }));
    EXPECT_TRUE(settings->revealDataFolderButton()->isEnabled());
    ::unsetenv("SORVID_DATA_DIRECTORY");
}

TEST_F(ShellWindowsTest, TheFolderChooserOfSettingsStartsInTheChosenFolderElseAtHome)
{
    test::TempDir data;
    m_windows.settings(m_analyzer);
    auto* settings = content<SettingsView>(QStringLiteral("settings"));
    QPushButton* choose = nullptr;
    for (auto* button : settings->findChildren<QPushButton*>())
        if (button->text() == t("chooseFolder"))
            choose = button;
    ASSERT_NE(choose, nullptr);
    const auto startedIn = [&] {
        return test::folderTheChooserOpensIn([&] { QTest::mouseClick(choose, Qt::LeftButton); });
    };
    ASSERT_FALSE(m_analyzer.dataDirectory());
    EXPECT_EQ(startedIn(), QDir::homePath());
    m_analyzer.load(data.path());
    ASSERT_TRUE(test::waitUntil([&] { return !m_analyzer.isLoading(); }));
    EXPECT_EQ(startedIn(), toQString(data.path()));
}

TEST(SettingsView, TheLastCheckIsWrittenInTheLanguageOfTheWindow)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7));
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(SettingsView::lastCheckedText(moment.toUTC()), QStringLiteral("5 März 2024, 14:07"));
    Localization::shared().setLanguage(AppLanguage::fr);
    EXPECT_EQ(SettingsView::lastCheckedText(moment), QStringLiteral("5 mars 2024, 14:07"));
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST_F(ShellWindowsTest, EscapeClosesEverySecondaryWindowWhereverTheFocusIs)
{
    const std::vector<std::pair<QString, std::function<void()>>> cases{
        {QStringLiteral("help"), [&] { m_windows.help(); }},
        {QStringLiteral("privacy"), [&] { m_windows.privacy(m_analyzer); }},
        {QStringLiteral("refdata"), [&] { m_windows.referenceData(); }},
        {QStringLiteral("about"), [&] { m_windows.about(); }},
        {QStringLiteral("settings"), [&] { m_windows.settings(m_analyzer); }},
        {QStringLiteral("persons"), [&] { m_windows.persons(m_analyzer); }},
    };
    for (const auto& [id, open] : cases) {
        open();
        QWidget* window = kit::AppWindows::window(id);
        ASSERT_NE(window, nullptr) << id.toStdString();
        activate(window);
        // Tab once, so that the key goes to a control inside as a person's would.
        QTest::keyClick(window, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && window->isAncestorOf(focused) ? focused : window, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(kit::AppWindows::window(id), nullptr) << id.toStdString();
    }
}

TEST_F(ShellWindowsTest, TabInSettingsGoesFromControlToControlAndPageDownStillScrollsTheForm)
{
    m_windows.settings(m_analyzer);
    QWidget* window = kit::AppWindows::window(QStringLiteral("settings"));
    window->resize(520, 520);
    activate(window);
    auto* settings = content<SettingsView>(QStringLiteral("settings"));
    settings->languageChoice(0)->setFocus(Qt::TabFocusReason);
    // Once round the window: the form's scroll area shows no focus, so it is no stop of its own.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(qobject_cast<QScrollArea*>(focused), nullptr) << i;
    }
    // The keys of a page still move the form, from any control in it.
    auto* bar = window->findChild<QScrollArea*>()->verticalScrollBar();
    settings->languageChoice(0)->setFocus(Qt::TabFocusReason);
    bar->setValue(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
}

TEST_F(ShellWindowsTest, TheScrollAreasOfHelpPrivacyAndReferenceDataShowThatTabHasBroughtTheKeyboardThere)
{
    // Help and privacy hold little or nothing else that Tab reaches: the stop at the text is how the keys
    // scroll it, and the frameless area shows it by the ring over its edge, as the detail pane does.
    const std::vector<std::pair<QString, std::function<void()>>> cases{
        {QStringLiteral("help"), [&] { m_windows.help(); }},
        {QStringLiteral("privacy"), [&] { m_windows.privacy(m_analyzer); }},
        {QStringLiteral("refdata"), [&] { m_windows.referenceData(); }},
    };
    for (const auto& [id, open] : cases) {
        open();
        QWidget* window = kit::AppWindows::window(id);
        ASSERT_NE(window, nullptr) << id.toStdString();
        activate(window);
        auto* area = window->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr) << id.toStdString();
        EXPECT_EQ(test::accentOnEdges(area), 0) << id.toStdString();
        for (int i = 0; i < 60 && QApplication::focusWidget() != area; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), area) << id.toStdString();
        EXPECT_GT(test::accentOnEdges(area), 100) << id.toStdString();
        kit::AppWindows::close(id);
    }
}

TEST_F(ShellWindowsTest, TheTourTextStandsInTheMiddleOfTheWindowAtEveryWidth)
{
    m_windows.onboarding();
    QWidget* window = kit::AppWindows::window(QStringLiteral("onboarding"));
    auto* tour = content<OnboardingView>(QStringLiteral("onboarding"));
    for (const int width : {480, 560, 900}) {
        window->resize(width, 440);
        QApplication::processEvents();
        kit::Label* body = tour->bodyLabel();
        const int middle = body->mapTo(tour, body->rect().center()).x();
        EXPECT_NEAR(middle, tour->rect().center().x(), 1) << width;
        EXPECT_LE(body->width(), 460) << width;
    }
}
