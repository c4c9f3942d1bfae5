#include "views/kit/StatusRows.h"

#include "engine/content/FailureText.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QProgressBar>

namespace sorvid::kit {

namespace {
constexpr int busyBarHeight = 8;
constexpr int warningSymbolSize = 16;
} // namespace

QWidget* busyRow(const QString& text, TextStyle style)
{
    auto* bar = new QProgressBar;
    bar->setRange(0, 0); // no share to show: it only says that work is under way
    bar->setTextVisible(false);
    bar->setFixedWidth(busyBarWidth);
    bar->setMaximumHeight(busyBarHeight);
    bar->setAccessibleName(text);
    auto* label = (new Label(text, style))->secondary()->wrap();
    return row({bar, grow(label)}, 10);
}

QWidget* warningRow(const QString& text, TextStyle style)
{
    QLabel* symbol = symbolLabel(
        QStringLiteral("exclamationmark.triangle.fill"), [] { return Theme::current().tint(Tint::orange); },
        warningSymbolSize);
    auto* label = (new Label(text, style))->wrap()->tinted(Tint::orange)->selectable();
    return row({aligned(symbol, Qt::AlignTop), grow(label)}, 6);
}

QWidget* failureRow(const QString& description, TextStyle style)
{
    QWidget* row = warningRow(localizedFailure(description), style);
    onLanguageChanged(row, [row, description] { rowLabel(row)->setText(localizedFailure(description)); });
    return row;
}

QWidget* noticeRow(const QString& symbol, Tint tint, const QString& text, TextStyle style)
{
    QLabel* icon = symbolLabel(
        symbol, [tint] { return Theme::current().tint(tint); }, warningSymbolSize);
    auto* label = (new Label(text, style))->wrap()->tinted(tint);
    return row({aligned(icon, Qt::AlignTop), grow(label)}, 6);
}

Label* rowLabel(QWidget* row)
{
    return row ? row->findChild<Label*>() : nullptr;
}

} // namespace sorvid::kit
