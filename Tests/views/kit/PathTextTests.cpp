#include "views/kit/PathText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace sorvid::kit;

TEST(PathText, APathThatFitsTwoLinesStaysWholeALongerOneLosesItsMiddle)
{
    PathText text;
    const QFont font = text.font();
    const QString shortPath = QStringLiteral("/home/anna/DNA");
    EXPECT_EQ(PathText::fitted(shortPath, font, 400), shortPath);

    // Forty characters on a line of room for about twenty-five: two lines, still whole.
    const int width = QFontMetrics(font).horizontalAdvance(QString(25, QLatin1Char('m')));
    const QString twoLines = QStringLiteral("/home/anna/Genealogie/DNA/Familie/2024x");
    EXPECT_EQ(PathText::fitted(twoLines, font, width), twoLines);

    const QString longPath = QStringLiteral("/home/anna/Dokumente/Genealogie/DNA-Rohdaten der ganzen Familie/"
                                            "Sammlung 2019 bis 2024/data");
    const QString fitted = PathText::fitted(longPath, font, width);
    ASSERT_NE(fitted, longPath);
    const qsizetype cut = fitted.indexOf(QChar(0x2026));
    ASSERT_GT(cut, 0);
    EXPECT_TRUE(longPath.startsWith(fitted.left(cut)));
    EXPECT_TRUE(longPath.endsWith(fitted.mid(cut + 1)));
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("/data"))); // the folder's own name survives

    text.resize(width + 4, 60);
    text.setPath(longPath);
    EXPECT_EQ(text.path(), longPath);
    EXPECT_FALSE(text.toolTip().isEmpty()); // the whole path, when shortened
}

TEST(PathText, ItsTextAreaKeepsToItsHeightWhenAWiderFieldTakesFewerLines)
{
    QWidget window;
    auto* text = new PathText(&window);
    const QString path = QStringLiteral("/home/anna/Dokumente/Genealogie/DNA-Rohdaten/2024");
    text->setPath(path);
    const int oneLine = QFontMetrics(text->font()).horizontalAdvance(path);
    window.resize(oneLine * 3, 200);
    window.show();
    text->setGeometry(0, 0, oneLine / 2 + 40, 100);
    const int twoLines = text->height();
    // A layout widens the field at the height it had: the field takes one line, and the text area within
    // it shrinks with it.
    text->setGeometry(0, 0, oneLine * 2, twoLines);
    QApplication::processEvents();
    EXPECT_LT(text->height(), twoLines);
    EXPECT_EQ(text->viewport()->height(), text->contentsRect().height());
    EXPECT_EQ(text->shown(), path);
}
