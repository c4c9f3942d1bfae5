#include "engine/content/Localization.h"
#include "views/kit/Cards.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QPushButton>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::kit;

namespace {

/// A widget with a fixed ideal size, to lay out.
class Block : public QWidget {
public:
    Block(int w, int h)
        : m_size(w, h)
    {
    }
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace

TEST(FlowLayout, RowsBreakWhereTheNextWidgetNoLongerFits)
{
    QWidget host;
    auto* flow = new FlowLayout(8, 6, &host);
    for (int i = 0; i < 3; ++i)
        flow->addWidget(new Block(40, 20));
    EXPECT_EQ(flow->arrange(136).size(), 1); // 40 + 8 + 40 + 8 + 40 ends exactly at the edge
    EXPECT_EQ(flow->arrange(135).size(), 2);
    EXPECT_EQ(flow->sizeHint(), QSize(136, 20)); // without a width: one row

    flow->addWidget(new Block(300, 30)); // wider than the width: alone in its row, not squeezed
    flow->addWidget(new Block(10, 10));
    const auto rows = flow->arrange(100);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2].indices, QList<int>{3});
    EXPECT_EQ(rows[2].width, 300);
    EXPECT_EQ(flow->heightForWidth(100), 20 + 20 + 30 + 10 + 3 * 6);

    host.resize(100, 200);
    flow->setGeometry(QRect(0, 0, 100, 200));
    EXPECT_EQ(flow->itemAt(4)->geometry().topLeft(), QPoint(0, 20 + 6 + 20 + 6 + 30 + 6));
}

TEST(FlowLayout, SmallerWidgetsSitCentredInTheirRow)
{
    QWidget host;
    auto* flow = new FlowLayout(8, 8, &host);
    flow->addWidget(new Block(20, 20));
    flow->addWidget(new Block(20, 30));
    flow->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_EQ(flow->itemAt(0)->geometry().top(), 5);
}

TEST(Kit, NamesFromFilesShowLiterally)
{
    const QString name = QStringLiteral("<b>x&y.csv");
    Label label(name);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.QLabel::text(), name);

    QWidget widget;
    setPlainToolTip(&widget, name);
    QTextDocument tip;
    tip.setHtml(widget.toolTip()); // tool tips are read as rich text; the name must come out whole
    EXPECT_EQ(tip.toPlainText(), name);

    QPushButton button;
    setLiteralText(&button, QStringLiteral("A&B"));
    EXPECT_EQ(button.text(), QStringLiteral("A&&B"));
}

TEST(Kit, CardsTakeTheirTextsAndTilesTheirHelp)
{
    CardBox card(QStringLiteral("Title"), QStringLiteral("person.3"), Tint::blue);
    card.setContent(new Label(QStringLiteral("content")));
    card.resize(400, 200);
    EXPECT_NE(card.content(), nullptr);

    StatTile withHelp(QStringLiteral("Shared"), QStringLiteral("3,412 cM"), QStringLiteral("help"));
    StatTile withoutHelp(QStringLiteral("Shared"), QStringLiteral("3,412 cM"));
    EXPECT_FALSE(withHelp.toolTip().isEmpty());
    EXPECT_TRUE(withoutHelp.toolTip().isEmpty());

    // A chip never wraps: its minimum is its ideal size.
    TagChip chip(QStringLiteral("R-M269"), Tint::purple);
    EXPECT_EQ(chip.minimumSizeHint(), chip.sizeHint());
    EXPECT_GT(chip.sizeHint().width(), QFontMetrics(chip.font()).horizontalAdvance(QStringLiteral("R-M269")));
}

TEST(Kit, EverySymbolOfTheTableHasItsIcon)
{
    for (const char* symbol : {"lightbulb.fill", "person.3", "gearshape", "magnifyingglass", "folder"}) {
        EXPECT_TRUE(hasSymbol(QString::fromLatin1(symbol))) << symbol;
        EXPECT_FALSE(iconPixmap(QString::fromLatin1(symbol), Qt::red, 16).isNull()) << symbol;
    }
    EXPECT_TRUE(iconPixmap(QStringLiteral("no.such.symbol"), Qt::red, 16).isNull());
}

TEST(Kit, TranslatedLabelsFollowTheLanguage)
{
    Localization& loc = Localization::shared();
    Label* label = translated("no.such.key");
    EXPECT_EQ(label->text(), QStringLiteral("no.such.key"));
    int applied = 0;
    onLanguageChanged(label, [&] { ++applied; });
    loc.setLanguage(AppLanguage::fr);
    loc.setLanguage(AppLanguage::de);
    EXPECT_EQ(applied, 3); // once at once, then after each change
    delete label;
}
