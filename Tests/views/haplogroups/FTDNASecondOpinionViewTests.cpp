#include "engine/content/Localization.h"
#include "engine/haplogroups/FTDNAFixtures.h"
#include "views/haplogroups/FTDNASecondOpinionView.h"
#include "views/kit/LineageView.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

FTDNATree tree(const char* leafSurnames)
{
    const QString text = QStringLiteral("R\t-1\t400\tM207\tEngland:30|Wales:4\t\nR-M269\t0\t12\tM269\t\t%1\n")
                             .arg(QString::fromLatin1(leafSurnames))
                       + test::ftdnaFillerLines(100, 2);
    const QByteArray bytes = text.toUtf8();
    return FTDNATree::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())), FTDNATree::Kind::y);
}

YHaplogroupResult leafPlacement()
{
    YHaplogroupResult result;
    result.haplogroup = QStringLiteral("R-M269");
    result.node = 1;
    result.path = {{0, QStringLiteral("R"), 1, 1}, {1, QStringLiteral("R-M269"), 1, 1}};
    return result;
}

QStringList chipTexts(const QWidget& view)
{
    QStringList texts;
    for (const auto* chip : view.findChildren<kit::TagChip*>())
        texts.append(chip->text());
    return texts;
}

QStringList labelTexts(const QWidget& view)
{
    QStringList texts;
    for (const auto* label : view.findChildren<kit::Label*>())
        texts.append(label->text());
    return texts;
}

} // namespace

TEST(FTDNASecondOpinionView, ShowsTheBranchAndFollowsTheLanguage)
{
    Localization::shared().setLanguage(AppLanguage::en);
    const FTDNATree ftdna = tree("Smith:3|Jones:2");
    QWidget card; // the panel lies in a card, which decides when it is shown
    FTDNASecondOpinionView view(leafPlacement(), ftdna, &card);
    EXPECT_FALSE(view.isHidden());
    const QStringList labels = labelTexts(view);
    EXPECT_TRUE(labels.contains(QStringLiteral("FTDNA")));
    EXPECT_TRUE(labels.contains(QStringLiteral("R-M269")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Countries of origin of the testers (from R)")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Common surnames on this branch")));
    const QStringList chips = chipTexts(view);
    EXPECT_TRUE(chips.contains(QStringLiteral("12 testers")));
    for (const char* chip : {"England \u00B7 30", "Wales \u00B7 4", "Smith \u00B7 3", "Jones \u00B7 2"})
        EXPECT_TRUE(chips.contains(QString::fromUtf8(chip))) << chip;
    const auto* lineage = view.findChild<kit::LineageView*>();
    ASSERT_TRUE(lineage);
    EXPECT_EQ(lineage->steps(), (QStringList{QStringLiteral("R"), QStringLiteral("R-M269")}));

    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_TRUE(chipTexts(view).contains(QStringLiteral("12 Tester")));
    EXPECT_TRUE(labelTexts(view).contains(QStringLiteral("Herkunftsländer der Tester (ab R)")));
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST(FTDNASecondOpinionView, LeavesOutAnEmptySurnamePartAndAForeignPlacement)
{
    Localization::shared().setLanguage(AppLanguage::en);
    const FTDNATree ftdna = tree("");
    FTDNASecondOpinionView view(leafPlacement(), ftdna);
    EXPECT_FALSE(labelTexts(view).contains(QStringLiteral("Common surnames on this branch")));
    EXPECT_EQ(chipTexts(view).filter(QStringLiteral("\u00B7")).size(), 2);

    YHaplogroupResult foreign = leafPlacement();
    foreign.node = 4000;
    QWidget card;
    FTDNASecondOpinionView nothing(foreign, ftdna, &card);
    EXPECT_TRUE(nothing.isHidden());
    EXPECT_TRUE(nothing.findChildren<QWidget*>().isEmpty());
    EXPECT_FALSE(nothing.opinion());
}
