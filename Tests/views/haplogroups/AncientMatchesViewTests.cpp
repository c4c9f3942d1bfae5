// The ancient matches view: what it shows for no, eight and nine matches, the map's markers, and the
// texts of a row.

#include "engine/content/Localization.h"
#include "views/haplogroups/AncientMatchesView.h"
#include "views/kit/Text.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using namespace sorvid;

namespace {

class AncientMatchesViewTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::shared().setLanguage(AppLanguage::en); }
    void TearDown() override { Localization::shared().setLanguage(AppLanguage::en); }
};

AncientMatch matchAt(int i, std::optional<double> latitude = 50.0, std::optional<double> longitude = 10.0)
{
    AncientSample s;
    s.id = QStringLiteral("I%1").arg(i);
    s.locality = QStringLiteral("Site %1").arg(i);
    s.country = QStringLiteral("Land");
    s.latitude = latitude;
    s.longitude = longitude;
    s.yHaplogroup = QStringLiteral("R1b-L21");
    return {s, QStringLiteral("R-L21"), 16, i % 2 == 0};
}

std::vector<AncientMatch> matches(int count)
{
    std::vector<AncientMatch> list;
    for (int i = 0; i < count; ++i)
        list.push_back(matchAt(i));
    return list;
}

QString headerText(const AncientMatchesView& view)
{
    for (const auto* label : view.findChildren<kit::Label*>())
        if (label->text().startsWith(t("aadr.title")))
            return label->text();
    return {};
}

bool showsText(const AncientMatchesView& view, const QString& text)
{
    for (const auto* label : view.findChildren<kit::Label*>())
        if (label->text() == text && !label->isHidden())
            return true;
    return false;
}

} // namespace

TEST_F(AncientMatchesViewTest, ShowsEightRowsUntilTheUserAsksForAll)
{
    struct Case {
        int count;
        const char* header;
        std::size_t rows;
        bool button;
    };
    const Case cases[] = {
        {0, "Ancient DNA on your line", 0, false},
        {8, "Ancient DNA on your line (8)", 8, false},
        {9, "Ancient DNA on your line (9)", 8, true},
    };
    for (const Case& c : cases) {
        AncientMatchesView view(matches(c.count));
        view.show();
        EXPECT_EQ(headerText(view), QString::fromLatin1(c.header));
        EXPECT_EQ(view.rows().size(), c.rows) << c.count;
        EXPECT_EQ(view.moreButton()->isVisible(), c.button) << c.count;
        EXPECT_EQ(view.map()->isVisible(), c.count > 0) << c.count;
        EXPECT_EQ(showsText(view, t("aadr.none")), c.count == 0) << c.count;
        EXPECT_TRUE(showsText(view, t("aadr.note"))) << c.count;
    }

    AncientMatchesView view(matches(9));
    view.show();
    EXPECT_EQ(view.moreButton()->text(), QStringLiteral("Show all 9"));
    QTest::mouseClick(view.moreButton(), Qt::LeftButton);
    EXPECT_TRUE(view.showsAll());
    ASSERT_EQ(view.rows().size(), 9u);
    EXPECT_EQ(view.rows()[8]->match().sample.id, QStringLiteral("I8"));
    EXPECT_EQ(view.moreButton()->text(), QStringLiteral("Show fewer"));
    QTest::mouseClick(view.moreButton(), Qt::LeftButton);
    EXPECT_EQ(view.rows().size(), 8u);

    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(headerText(view), QStringLiteral("Alte DNA auf deiner Linie (9)"));
    EXPECT_EQ(view.moreButton()->text(), QStringLiteral("Alle 9 anzeigen"));
}

TEST_F(AncientMatchesViewTest, TheMapMarksTheFirstThreeHundredLocatedMatchesInRankOrder)
{
    std::vector<AncientMatch> list = {matchAt(0, 50.0, std::nullopt), matchAt(1, std::nullopt, 10.0)};
    EXPECT_TRUE(AncientMatchesView::markers(list).empty());
    AncientMatchesView unlocated(list);
    unlocated.show();
    EXPECT_FALSE(unlocated.map()->isVisible());
    EXPECT_EQ(unlocated.rows().size(), 2u);

    for (int i = 2; i < 303; ++i)
        list.push_back(matchAt(i, 40.0 + i / 100.0, 5.0));
    list[3].sample.locality.clear();
    list[4].sample.locality.clear();
    list[4].sample.country.clear();
    const auto markers = AncientMatchesView::markers(list);
    ASSERT_EQ(markers.size(), 300u);
    EXPECT_EQ(markers.front().latitude, 40.02);
    EXPECT_EQ(markers.front().tint, kit::Tint::red);
    EXPECT_EQ(markers.front().title, QStringLiteral("Site 2"));
    EXPECT_EQ(markers[1].title, QStringLiteral("Land"));
    EXPECT_EQ(markers[1].tint, kit::Tint::orange);
    EXPECT_EQ(markers[2].title, QString());
    EXPECT_EQ(markers.back().latitude, 40.0 + 301 / 100.0);
}

TEST_F(AncientMatchesViewTest, ARowShowsPlaceEraGroupHaplogroupsBranchAndPublication)
{
    EXPECT_EQ(AncientMatchRow::era(-2375), QStringLiteral("c. 2375 BCE"));
    EXPECT_EQ(AncientMatchRow::era(1450), QStringLiteral("c. 1450 CE"));
    EXPECT_EQ(AncientMatchRow::era(0), QStringLiteral("c. 0 CE"));
    EXPECT_EQ(AncientMatchRow::era(std::nullopt), QString());

    AncientMatch m = matchAt(1);
    m.sample.dateBP = 4325;
    m.sample.group = QStringLiteral("Germany_BellBeaker");
    m.sample.mtHaplogroup = QStringLiteral("H1a1");
    m.sample.publication = QStringLiteral("Olalde2018");
    m.sample.dateText = QStringLiteral("2500-2200 calBCE");
    EXPECT_EQ(AncientMatchRow::details(m), QStringLiteral("c. 2375 BCE · Germany_BellBeaker · R1b-L21 / H1a1 · "
                                                          "shared down to R-L21 · Olalde2018"));
    EXPECT_EQ(AncientMatchRow::toolTip(m.sample), QStringLiteral("I1 · 2500-2200 calBCE"));
    EXPECT_EQ(AncientMatchRow::place(m.sample), QStringLiteral("Site 1, Land"));

    // Without a date (or with one no calendar year can hold) the details begin with the group; one
    // haplogroup stands alone.
    m.sample.yHaplogroup.clear();
    m.sample.publication.clear();
    for (const std::optional<std::int64_t> date :
         {std::optional<std::int64_t>(), std::optional<std::int64_t>(std::numeric_limits<std::int64_t>::min()),
          std::optional<std::int64_t>(-std::numeric_limits<std::int64_t>::max())}) {
        m.sample.dateBP = date;
        EXPECT_EQ(AncientMatchRow::details(m), QStringLiteral("Germany_BellBeaker · H1a1 · shared down to R-L21"));
    }
    m.sample.dateBP = 1950;
    EXPECT_TRUE(AncientMatchRow::details(m).startsWith(QStringLiteral("c. 0 CE · ")));

    m.sample.locality.clear();
    m.sample.country.clear();
    m.sample.dateText.clear();
    EXPECT_EQ(AncientMatchRow::place(m.sample), QString());
    EXPECT_EQ(AncientMatchRow::toolTip(m.sample), QStringLiteral("I1"));

    Localization::shared().setLanguage(AppLanguage::fr);
    EXPECT_EQ(AncientMatchRow::era(-50), QStringLiteral("vers 50 av. J.-C."));
}
