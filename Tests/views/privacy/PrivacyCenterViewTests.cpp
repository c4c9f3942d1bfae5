// The privacy window over a small support folder: sizes per group, a deletion that waits for its
// confirmation (cancel leaves everything, Delete removes the personal files and says so), and a failure
// shown in the card.

#include "engine/content/Localization.h"
#include "engine/privacy/PrivacyData.h"
#include "platform/settings/Settings.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/bigy/MatchNotesStore.h"
#include "state/genealogy/PersonProfileStore.h"
#include "state/privacy/PrivacyCenterModel.h"
#include "support/TestSupport.h"
#include "views/kit/Text.h"
#include "views/privacy/PrivacyCenterView.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

QPushButton* confirmationButton(const PrivacyCenterView& view, const QString& name)
{
    return view.confirmation() ? view.confirmation()->findChild<QPushButton*>(name) : nullptr;
}

} // namespace

TEST(PrivacyCenterView, DeletesPersonalDataOnlyAfterConfirmation)
{
    test::TempDir dir;
    const fs::path support = dir / "support";
    test::writeFile(support / "match-notes.json", R"({"k":"A note on Jane"})");
    test::writeFile(support / "cytoband-grch38.tsv", "chr1\t0\t100\tp36\tgneg\n");
    MatchNotesStore notes(support / "match-notes.json");
    PersonProfileStore profiles(support / "people.json");
    Settings settings(dir / "settings.ini");
    DNAFileAnalyzer analyzer(settings);
    PrivacyCenterModel::Stores stores;
    stores.notes = &notes;
    stores.profiles = &profiles;
    stores.settings = &settings;

    PrivacyCenterView view(analyzer,
                           std::make_unique<PrivacyCenterModel>(stores, PrivacyData::Folders{support, dir / "cache"}));
    view.show();
    EXPECT_EQ(view.sizeShown(PrivacyData::Group::matchNotes),
              byteSizeText(std::int64_t(fs::file_size(support / "match-notes.json"))));
    EXPECT_EQ(view.sizeShown(PrivacyData::Group::profiles), t("privacy.data.none"));
    EXPECT_EQ(view.sizeShown(PrivacyData::Group::references),
              byteSizeText(std::int64_t(fs::file_size(support / "cytoband-grch38.tsv"))));
    EXPECT_TRUE(view.deletePersonalButton()->isEnabled());

    view.deletePersonalButton()->click();
    ASSERT_NE(view.confirmation(), nullptr);
    EXPECT_EQ(view.confirmation()->text(), t("privacy.data.confirmPersonal"));
    // The open box follows a change of language: its title, its question and its buttons.
    const AppLanguage before = Localization::shared().language();
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(view.confirmation()->windowTitle(), Localization::t("privacy.title", AppLanguage::de));
    EXPECT_EQ(view.confirmation()->text(), Localization::t("privacy.data.confirmPersonal", AppLanguage::de));
    EXPECT_EQ(confirmationButton(view, QStringLiteral("cancelDelete"))->text(),
              kit::literalButtonText(Localization::t("cancel", AppLanguage::de)));
    EXPECT_EQ(confirmationButton(view, QStringLiteral("confirmDelete"))->text(),
              kit::literalButtonText(Localization::t("privacy.data.delete", AppLanguage::de)));
    Localization::shared().setLanguage(before);
    confirmationButton(view, QStringLiteral("cancelDelete"))->click();
    ASSERT_TRUE(test::waitUntil([&] { return view.confirmation() == nullptr; }));
    EXPECT_TRUE(fs::exists(support / "match-notes.json"));

    view.deletePersonalButton()->click();
    ASSERT_NE(confirmationButton(view, QStringLiteral("confirmDelete")), nullptr);
    confirmationButton(view, QStringLiteral("confirmDelete"))->click();
    EXPECT_FALSE(fs::exists(support / "match-notes.json"));
    EXPECT_TRUE(fs::exists(support / "cytoband-grch38.tsv")); // reference data is not personal
    EXPECT_EQ(view.sizeShown(PrivacyData::Group::matchNotes), t("privacy.data.none"));
    EXPECT_EQ(view.outcomeShown(), t("privacy.data.deleted"));
    EXPECT_FALSE(view.deletePersonalButton()->isEnabled());
}

TEST(PrivacyCenterView, ShowsWhatCouldNotBeDeleted)
{
    test::TempDir dir;
    const fs::path support = dir / "support";
    test::writeFile(support / "people.json" / "inside", "{}");
    PersonProfileStore profiles(support / "people.json");
    Settings settings(dir / "settings.ini");
    DNAFileAnalyzer analyzer(settings);
    PrivacyCenterModel::Stores stores;
    stores.profiles = &profiles;

    PrivacyCenterView view(analyzer,
                           std::make_unique<PrivacyCenterModel>(stores, PrivacyData::Folders{support, dir / "cache"}));
    view.show();
    view.deletePersonalButton()->click();
    confirmationButton(view, QStringLiteral("confirmDelete"))->click();
    EXPECT_TRUE(view.outcomeShown().startsWith(t("privacy.data.profiles") + QStringLiteral(": ")))
        << view.outcomeShown().toStdString();
    EXPECT_TRUE(view.deletePersonalButton()->isEnabled());

    // The failure stays on screen while the language changes, and follows it.
    const AppLanguage before = Localization::shared().language();
    Localization::shared().setLanguage(AppLanguage::fr);
    EXPECT_TRUE(view.outcomeShown().startsWith(
        labelled(Localization::t("privacy.data.profiles", AppLanguage::fr), QString(), AppLanguage::fr)))
        << view.outcomeShown().toStdString();
    Localization::shared().setLanguage(before);
}
