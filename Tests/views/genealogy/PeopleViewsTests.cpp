#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/genealogy/GedcomStore.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/TaskPool.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/genealogy/GedcomModel.h"
#include "state/genealogy/PersonProfileStore.h"
#include "support/TestSupport.h"
#include "views/genealogy/GedcomLinkCard.h"
#include "views/genealogy/PersonsView.h"
#include "views/genealogy/TreeCheckCard.h"
#include "views/genealogy/UploadExportSheet.h"
#include "views/kit/Text.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::test;

namespace {

// A man (@K@) with his parents and a son, a daughter of the son, and thirty cousins named "Vogel"; K's
// father's line runs back to @GF@.
std::string familyTree()
{
    std::string text =
        "0 HEAD\n1 CHAR UTF-8\n"
        "0 @GF@ INDI\n1 NAME Otto /Weber/\n1 SEX M\n1 BIRT\n2 DATE 1880\n1 DEAT\n2 DATE 1950\n1 FAMS @F0@\n"
        "0 @GM@ INDI\n1 NAME Marta /Lang/\n1 SEX F\n1 FAMS @F0@\n"
        "0 @K@ INDI\n1 NAME Karl /Weber/\n1 SEX M\n1 BIRT\n2 DATE 1929\n1 FAMC @F0@\n1 FAMS @F1@\n"
        "0 @B@ INDI\n1 NAME Bruno /Weber/\n1 SEX M\n1 BIRT\n2 DATE 1930\n1 FAMC @F0@\n"
        "0 @W@ INDI\n1 NAME Eva /Klein/\n1 SEX F\n1 FAMS @F1@\n"
        "0 @S@ INDI\n1 NAME Jonas /Weber/\n1 SEX M\n1 BIRT\n2 DATE 1960\n1 FAMC @F1@\n1 FAMS @F2@\n"
        "0 @D@ INDI\n1 NAME Lena /Weber/\n1 SEX F\n1 BIRT\n2 DATE 1990\n1 FAMC @F2@\n"
        "0 @F0@ FAM\n1 HUSB @GF@\n1 WIFE @GM@\n1 CHIL @K@\n1 CHIL @B@\n"
        "0 @F1@ FAM\n1 HUSB @K@\n1 WIFE @W@\n1 CHIL @S@\n"
        "0 @F2@ FAM\n1 HUSB @S@\n1 CHIL @D@\n";
    for (int i = 0; i < 30; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%c%c", char('Z' - i % 26), char('a' + i / 26));
        text += "0 @V" + std::to_string(i) + "@ INDI\n1 NAME " + name + " /Vogel/\n";
    }
    return text;
}

/// A chip file of markers every 2 kb on chromosome 1: AG at every marker (so two such files share one
/// allele throughout), or only the first markers.
std::string chip(int markers)
{
    std::string text = "# rsid\tchromosome\tposition\tgenotype\n";
    for (int i = 0; i < markers; ++i)
        text += "rs" + std::to_string(100 + i) + "\t1\t" + std::to_string(1'000'000 + 2'000 * i) + "\tAG\n";
    return text;
}

class PeopleViewsTest : public ::testing::Test {
protected:
    // Every model here starts from the stored tree, which is the program's one file: none at the start.
    PeopleViewsTest()
    {
        Localization::shared().setLanguage(AppLanguage::en);
        GedcomStore::remove();
    }
    ~PeopleViewsTest() override
    {
        waitForBackgroundJobs();
        GedcomStore::remove();
    }

    /// Imports text as the model's tree and waits for it.
    void importTree(GedcomModel& model, const std::string& text, const char* name = "tree.ged")
    {
        writeFile(dir / name, text);
        const auto before = model.tree();
        model.importFile(dir / name);
        ASSERT_TRUE(waitUntil([&] { return !model.busy() && model.tree() != before; }));
    }

    /// Scans the data folder and waits for the overview.
    void scan(DNAFileAnalyzer& analyzer)
    {
        analyzer.load(dir / "data");
        ASSERT_TRUE(waitUntil([&] { return !analyzer.isLoading() && !analyzer.overview().files.empty(); }));
    }

    TempDir dir;
};

/// The texts of the labels that are shown (or would be, once the widget is).
QStringList texts(const QWidget* widget)
{
    QStringList out;
    for (const kit::Label* label : widget->findChildren<kit::Label*>())
        if (!label->text().isEmpty() && label->isVisibleTo(widget))
            out << label->text();
    return out;
}

QStringList buttonTexts(const QList<QPushButton*>& buttons)
{
    QStringList texts;
    for (auto* button : buttons)
        texts << button->text();
    return texts;
}

} // namespace

// A stored tree that no longer reads (here nested past the reader's bound) is said on the card, not taken
// for no tree at all, so that the import offered beside it is not mistaken for a first one.
TEST_F(PeopleViewsTest, TheLinkCardSaysThatTheStoredTreeDoesNotRead)
{
    std::string nested = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<database xmlns=\"http://gramps-project.org/xml/1.7.1/\">\n";
    for (int i = 0; i < 100; ++i)
        nested += "<a>";
    writeFile(GedcomStore::fileURL(), nested);
    GedcomModel model;
    QWidget host;
    auto* card = new GedcomLinkCard(model, &host);
    card->setPerson(QStringLiteral("karl"), {});
    host.show();
    ASSERT_TRUE(waitUntil([&] { return !model.busy(); }));
    ASSERT_TRUE(model.error());
    EXPECT_FALSE(model.tree());
    EXPECT_TRUE(texts(card).contains(localizedFailure(*model.error()))) << texts(card).join(u'|').toStdString();
    EXPECT_TRUE(card->importButton()->isVisible());
}

TEST_F(PeopleViewsTest, TheLinkCardSearchesLinksAndListsTheLinesCarriers)
{
    GedcomModel model;
    QWidget host;
    auto* card = new GedcomLinkCard(model, &host);
    PersonProfile draft;
    draft.displayName = QStringLiteral("Karl");
    draft.birthYear = QStringLiteral("1928");
    card->setPerson(QStringLiteral("karl"), draft);
    host.show();
    ASSERT_TRUE(waitUntil([&] { return !model.busy(); }));
    EXPECT_TRUE(card->importButton()->isVisible());
    EXPECT_FALSE(card->searchField()->isVisible());

    importTree(model, familyTree());
    EXPECT_FALSE(card->importButton()->isVisible());
    EXPECT_TRUE(card->searchField()->isVisible());
    EXPECT_TRUE(texts(card).contains(formatText(t("tree.loaded"), {37})));

    card->searchField()->setText(QStringLiteral("v"));
    EXPECT_TRUE(card->resultButtons().isEmpty());
    card->searchField()->setText(QStringLiteral("VOGEL"));
    const QStringList vogel = buttonTexts(card->resultButtons());
    ASSERT_EQ(vogel.size(), 12);
    EXPECT_EQ(vogel.front(), QStringLiteral("Aa Vogel"));
    EXPECT_TRUE(std::is_sorted(vogel.begin(), vogel.end()));

    QList<sorvid::PersonProfile> edits;
    QObject::connect(card, &GedcomLinkCard::draftEdited, [&](const PersonProfile& edited) { edits << edited; });
    card->searchField()->setText(QStringLiteral("karl"));
    ASSERT_EQ(card->resultButtons().size(), 1);
    card->resultButtons().front()->click();
    ASSERT_EQ(edits.size(), 1);
    // The owner's own name gives way to the tree's; the year typed stays; the unknown sex is filled.
    EXPECT_EQ(edits.back().displayName, QStringLiteral("Karl Weber"));
    EXPECT_EQ(edits.back().birthYear, QStringLiteral("1928"));
    EXPECT_EQ(edits.back().sex, PersonSex::male);
    EXPECT_EQ(edits.back().gedcomID, QStringLiteral("@K@"));
    EXPECT_EQ(card->searchField()->text(), QString());
    EXPECT_EQ(card->linkedText(), QStringLiteral("Karl Weber (1929\u2013)"));

    // The Y line first for a man. Of the carriers, Bruno (1930) and Jonas may test, Karl's father (who
    // died) not; on the mt line his mother is the founder.
    const QStringList carriers = card->carrierTexts();
    ASSERT_EQ(carriers.size(), 4);
    EXPECT_EQ(carriers[0], formatText(t("tree.yCarriers"), {3, QStringLiteral("Otto Weber (1880\u20131950)")}));
    EXPECT_EQ(carriers[1],
              t("tree.possibleTesters") + QStringLiteral(" Bruno Weber (1930\u2013), Jonas Weber (1960\u2013)"));
    EXPECT_EQ(carriers[2], formatText(t("tree.mtCarriers"), {2, QStringLiteral("Marta Lang")}));
    EXPECT_EQ(carriers[3], t("tree.possibleTesters") + QStringLiteral(" Bruno Weber (1930\u2013)"));

    // A tree without Karl shows the search again and keeps the link until the user acts.
    importTree(model, "0 @X@ INDI\n1 NAME Someone /Else/\n", "other.ged");
    EXPECT_TRUE(card->searchField()->isVisible());
    EXPECT_EQ(card->draft().gedcomID, QStringLiteral("@K@"));
    EXPECT_EQ(card->linkedText(), QString());

    importTree(model, familyTree(), "again.ged");
    card->unlinkButton()->click();
    EXPECT_EQ(edits.back().gedcomID, QString());
    EXPECT_EQ(edits.back().displayName, QStringLiteral("Karl Weber"));

    // Otto has no mother in the tree: his maternal line names no earliest woman, least of all him.
    card->searchField()->setText(QStringLiteral("otto"));
    ASSERT_EQ(card->resultButtons().size(), 1);
    card->resultButtons().front()->click();
    const QStringList otto = card->carrierTexts();
    ASSERT_FALSE(otto.isEmpty());
    EXPECT_EQ(otto.front(), formatText(t("tree.yCarriers"), {3, QStringLiteral("Otto Weber (1880\u20131950)")}));
    EXPECT_EQ(otto.back(), t("tree.mtCarriers.noMother"));
    for (const QString& text : otto)
        EXPECT_FALSE(text.startsWith(t("tree.mtCarriers").left(12)) && text.contains(QLatin1String("Otto")))
            << text.toStdString();
}

TEST_F(PeopleViewsTest, TheLinkCardKeepsANameOfTheUsersOwnAndASexAlreadyGiven)
{
    GedcomModel model;
    importTree(model, familyTree());
    GedcomLinkCard card(model);
    PersonProfile draft;
    draft.displayName = QStringLiteral("Opa Karl");
    draft.sex = PersonSex::female; // wrong, but the user's
    card.setPerson(QStringLiteral("karl"), draft);
    card.searchField()->setText(QStringLiteral("Karl"));
    ASSERT_EQ(card.resultButtons().size(), 1);
    card.resultButtons().front()->click();
    EXPECT_EQ(card.draft().displayName, QStringLiteral("Opa Karl"));
    EXPECT_EQ(card.draft().sex, PersonSex::female);
    EXPECT_EQ(card.draft().birthYear, QStringLiteral("1929"));
    // The tree's sex decides which lines are shown: Karl is a man there, Lena a woman.
    EXPECT_TRUE(card.carrierTexts().front().startsWith(t("tree.yCarriers").left(6)));
    card.unlinkButton()->click();
    card.searchField()->setText(QStringLiteral("Lena"));
    ASSERT_EQ(card.resultButtons().size(), 1);
    card.resultButtons().front()->click();
    ASSERT_EQ(card.carrierTexts().size(), 1);
    EXPECT_TRUE(card.carrierTexts().front().startsWith(t("tree.mtCarriers").left(10)));
}

TEST_F(PeopleViewsTest, ThePersonsWindowEditsAndStoresTheChosenPersonsProfile)
{
    writeFile(dir / "data" / "karl" / "karl_raw.txt", chip(50));
    writeFile(dir / "data" / "Anna" / "anna_raw.txt", chip(50));
    writeFile(dir / "data" / "loose.txt", chip(50));
    Settings settings(dir / "settings.ini");
    DNAFileAnalyzer analyzer(settings);
    PersonProfileStore profiles(dir / "people.json");
    GedcomModel model;
    PersonsView view(analyzer, profiles, model);
    view.show();
    EXPECT_EQ(view.emptyText(), t("person.none"));
    scan(analyzer);
    EXPECT_EQ(view.owners(), (QStringList{QStringLiteral("Anna"), QStringLiteral("karl")}));
    EXPECT_EQ(view.emptyText(), t("person.choose"));
    EXPECT_EQ(view.personList()->item(1)->text(), QStringLiteral("Karl"));

    view.personList()->setCurrentRow(1);
    EXPECT_EQ(view.selectedOwner(), QStringLiteral("karl"));
    EXPECT_EQ(view.nameField()->text(), QStringLiteral("Karl"));
    EXPECT_EQ(view.suggestions(),
              (QStringList{t("person.suggest.yUnknown"), t("person.suggest.mt"), t("person.suggest.parents")}));

    QTest::keyClicks(view.relationField(), QStringLiteral("Opa"));
    view.sexPicker()->setCurrentIndex(1);
    Q_EMIT view.sexPicker()->activated(1);
    view.notesField()->setPlainText(QStringLiteral("Line 1\nLine 2"));
    EXPECT_EQ(view.suggestions().front(), t("person.suggest.yMale"));
    EXPECT_FALSE(std::filesystem::exists(dir / "people.json")); // still typing
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(dir / "people.json"); }));
    const PersonProfile stored = PersonProfileStore(dir / "people.json").profile(QStringLiteral("karl"));
    EXPECT_EQ(stored.relation, QStringLiteral("Opa"));
    EXPECT_EQ(stored.sex, PersonSex::male);
    EXPECT_EQ(stored.notes, QStringLiteral("Line 1\nLine 2"));

    // Choosing another person stores what was typed at once.
    QTest::keyClicks(view.birthYearField(), QStringLiteral("1931"));
    view.personList()->setCurrentRow(0);
    EXPECT_EQ(PersonProfileStore(dir / "people.json").profile(QStringLiteral("karl")).birthYear,
              QStringLiteral("1931"));
    EXPECT_EQ(view.relationField()->text(), QString());

    // The report button stores what was typed and asks for the chosen person's report.
    EXPECT_EQ(view.reportButton()->text(), t("report.create"));
    QTest::keyClicks(view.relationField(), QStringLiteral("Oma"));
    QTest::mouseClick(view.reportButton(), Qt::LeftButton);
    EXPECT_EQ(analyzer.reportOwner(), QStringLiteral("Anna"));
    EXPECT_EQ(PersonProfileStore(dir / "people.json").profile(QStringLiteral("Anna")).relation, QStringLiteral("Oma"));
}

TEST_F(PeopleViewsTest, TabInThePersonsWindowGoesFromControlToControlAndPageDownStillScrollsTheProfile)
{
    writeFile(dir / "data" / "karl" / "karl_raw.txt", chip(50));
    Settings settings(dir / "settings.ini");
    DNAFileAnalyzer analyzer(settings);
    PersonProfileStore profiles(dir / "people.json");
    GedcomModel model;
    PersonsView view(analyzer, profiles, model);
    view.resize(900, 500);
    view.show();
    scan(analyzer);
    view.personList()->setCurrentRow(0);
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.personList()->setFocus(Qt::TabFocusReason);
    // Once round the window and on: the profile's scroll area shows no focus, so it is no stop of its own.
    QStringList stops;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        stops << QString::fromLatin1(focused->metaObject()->className()) + QLatin1Char(' ') + focused->objectName();
        EXPECT_EQ(qobject_cast<QScrollArea*>(focused), nullptr) << i;
    }
    EXPECT_EQ(stops.first(), QStringLiteral("QLineEdit personName")) << stops.join(u',').toStdString();
    // The keys of a page still move the profile, from a field in it.
    QScrollBar* bar = nullptr;
    for (QWidget* w = view.nameField(); w && !bar; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            bar = area->verticalScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    view.nameField()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view.nameField(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
}

TEST_F(PeopleViewsTest, TheTreeCheckRatesLinkedPairsAndForgetsVerdictsOfAnotherTreeOrLink)
{
    writeFile(dir / "data" / "karl" / "karl_raw.txt", chip(9'000));
    writeFile(dir / "data" / "jonas" / "jonas_raw.txt", chip(9'000));
    writeFile(dir / "data" / "lena" / "lena_raw.txt", chip(400));
    writeFile(dir / "data" / "bruno" / "bruno-ystr.csv", "Kit,DYS393\nB1,13\n");
    Settings settings(dir / "settings.ini");
    DNAFileAnalyzer analyzer(settings);
    scan(analyzer);
    PersonProfileStore profiles(dir / "people.json");
    GedcomModel model;
    QWidget host;
    const QStringList owners{QStringLiteral("bruno"), QStringLiteral("jonas"), QStringLiteral("karl"),
                             QStringLiteral("lena")};
    auto* card = new TreeCheckCard(
        analyzer, [&] { return owners; }, model, profiles, &host);
    card->setProviders({}, {});
    host.show();
    ASSERT_TRUE(waitUntil([&] { return !model.busy(); }));
    EXPECT_FALSE(card->isVisible()); // no tree, no card

    importTree(model, familyTree());
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->hintText(), t("tree.check.needTwo"));
    const auto link = [&](const char* owner, const char* id) {
        PersonProfile profile = profiles.profile(QString::fromLatin1(owner));
        profile.gedcomID = QString::fromLatin1(id);
        profiles.setProfile(QString::fromLatin1(owner), profile);
    };
    link("karl", "@K@");
    link("jonas", "@S@");
    link("lena", "@D@");
    link("bruno", "@B@");
    EXPECT_EQ(card->hintText(), QString());
    // A person is named as the list beside the card and the family report name him.
    PersonProfile karl = profiles.profile(QStringLiteral("karl"));
    karl.displayName = QStringLiteral("Karl <Meier>");
    profiles.setProfile(QStringLiteral("karl"), karl);

    card->runButton()->click();
    EXPECT_FALSE(card->runButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !card->running(); }));
    const QList<QStringList> cells = card->cellTexts();
    ASSERT_EQ(cells.size(), 6);
    QStringList pairs;
    for (const QStringList& row : cells)
        pairs << row.front();
    const auto pair = [](const char* a, const char* b) {
        return QLatin1String(a) + QStringLiteral(" \u2194 ") + QLatin1String(b);
    };
    // Without a name of their own, people go by their folder's name with a capital, as in the list.
    EXPECT_EQ(pairs, (QStringList{pair("Bruno", "Jonas"), pair("Bruno", "Karl <Meier>"), pair("Bruno", "Lena"),
                                  pair("Jonas", "Karl <Meier>"), pair("Jonas", "Lena"), pair("Karl <Meier>", "Lena")}));
    // Bruno has no autosomal file and Lena too few markers: nothing measured, no verdict.
    const QStringList tips = card->verdictTips();
    for (int i : {0, 1, 2, 4, 5}) {
        EXPECT_EQ(cells[i].back(), QStringLiteral("\u2014")) << i;
        EXPECT_EQ(tips[i], QString()) << i;
    }
    // Karl and Jonas (parent and child in the tree) share one allele everywhere, over far fewer cM
    // than a parent and child: less than expected.
    EXPECT_TRUE(cells[3].back().endsWith(QStringLiteral(" cM")));
    EXPECT_EQ(tips[3], t("tree.verdict.low"));
    EXPECT_EQ(cells[3][1], t("tree.rel.parentChild"));
    karl.displayName = QStringLiteral("Karl M.");
    profiles.setProfile(QStringLiteral("karl"), karl);
    ASSERT_EQ(card->cellTexts().size(), 6);
    EXPECT_EQ(card->cellTexts()[3].front(), pair("Jonas", "Karl M."));

    // Another link clears the verdicts; so does another tree.
    link("lena", "");
    EXPECT_TRUE(card->cellTexts().isEmpty());
    card->runButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !card->running(); }));
    EXPECT_EQ(card->cellTexts().size(), 3);
    PersonProfile notes = profiles.profile(QStringLiteral("karl"));
    notes.notes = QStringLiteral("only a note");
    profiles.setProfile(QStringLiteral("karl"), notes);
    EXPECT_EQ(card->cellTexts().size(), 3); // a note is no link
    importTree(model, familyTree(), "replaced.ged");
    EXPECT_TRUE(card->cellTexts().isEmpty());
}

TEST_F(PeopleViewsTest, TheUploadSheetWritesACopyAndReportsRefusals)
{
    writeFile(dir / "kits" / "raw.txt", chip(25));
    DNAFileSummary file;
    file.url = file.id = dir / "kits" / "raw.txt";
    file.name = QStringLiteral("raw.txt");
    file.kind = DNAFileKind::autosomal;

    UploadExportSheet sheet(file);
    sheet.show();
    QString suggested;
    std::filesystem::path target = dir / "out" / "copy.csv";
    sheet.setSaveChooser([&](QWidget*, const QString& name, std::function<void(const std::filesystem::path&)> chosen) {
        suggested = name;
        chosen(target);
    });
    std::filesystem::create_directories(dir / "out");
    sheet.setFormat(UploadFormat::ftdna);
    sheet.saveButton()->click();
    EXPECT_EQ(suggested, QStringLiteral("raw-ftdna.csv"));
    ASSERT_TRUE(waitUntil([&] { return !sheet.busy(); }));
    EXPECT_FALSE(sheet.failed());
    EXPECT_EQ(sheet.message(), formatText(t("upload.done"), {QStringLiteral("25"), QStringLiteral("copy.csv")}));
    EXPECT_TRUE(readFile(target).startsWith("RSID,CHROMOSOME,POSITION,RESULT\n\"rs100\",\"1\",\"1000000\",\"AG\""));

    // The original through another spelling is refused, and stays as it was.
    target = dir / "out" / ".." / "kits" / "raw.txt";
    sheet.saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !sheet.busy(); }));
    EXPECT_TRUE(sheet.failed());
    EXPECT_EQ(sheet.message(), t("upload.error.sameFile"));
    // The failure on screen follows a change of language, and back.
    Localization::shared().setLanguage(AppLanguage::nl);
    EXPECT_EQ(sheet.message(), Localization::t("upload.error.sameFile", AppLanguage::nl));
    Localization::shared().setLanguage(AppLanguage::en);
    EXPECT_EQ(sheet.message(), t("upload.error.sameFile"));
    EXPECT_EQ(readFile(dir / "kits" / "raw.txt"), QByteArray::fromStdString(chip(25)));

    file.provenance.referenceBuild = QStringLiteral("GRCh38 (hg38)");
    UploadExportSheet refused(file);
    refused.show();
    EXPECT_FALSE(refused.saveButton()->isEnabled());
    EXPECT_TRUE(texts(&refused).contains(t("upload.error.build")));
    EXPECT_FALSE(texts(&sheet).contains(t("upload.error.build")));
}
