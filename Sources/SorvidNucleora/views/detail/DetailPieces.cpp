#include "views/detail/DetailPieces.h"

#include "engine/content/Localization.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Theme.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionHeader>

#include <algorithm>

namespace sorvid::detail {

using namespace kit;

RoundedPanel* cardPanel(QWidget* content, int padding, qreal radius)
{
    auto* panel = new RoundedPanel;
    panel->setFill([] { return Theme::current().controlBackground(); });
    panel->setStroke([] { return Theme::current().separator(); });
    panel->setRadius(radius);
    panel->setLayout(vbox({content}, 0, margins(padding)));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return panel;
}

namespace {

Label* tileValue(const QString& value)
{
    return (new Label(value, TextStyle::body))->bold()->monospaced()->selectable()->wrap();
}

QWidget* tileWith(Label* label, Label* shown)
{
    label->bold()->wrap();
    auto* tile = new RoundedPanel;
    tile->setFill([] { return Theme::current().window(); });
    tile->setStroke([] { return Theme::current().separator(); });
    tile->setRadius(6);
    // In a grid row of taller tiles the texts stay at the top.
    tile->setLayout(vbox({label, shown, stretch()}, 3, margins(8)));
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return tile;
}

} // namespace

QWidget* fieldTile(const QString& label, const QString& value)
{
    return tileWith(new Label(label, TextStyle::footnote), tileValue(value));
}

QWidget* keyedFieldTile(std::string_view labelKey, const QString& value)
{
    return tileWith(translated(labelKey, TextStyle::footnote), tileValue(value));
}

QWidget* keyedFieldTile(std::string_view labelKey, std::function<QString()> value)
{
    Label* shown = tileValue({});
    onLanguageChanged(shown, [shown, value = std::move(value)] { shown->setText(value()); });
    return tileWith(translated(labelKey, TextStyle::footnote), shown);
}

kit::DisclosureGroup* disclosure(std::string_view titleKey, QWidget* content, TextStyle style, const QString& symbol)
{
    QWidget* title = translated(titleKey, style)->bold();
    if (!symbol.isEmpty())
        title = row({symbolImage(symbol, Tint::secondary, style), title, stretch()}, 6);
    auto* group = new DisclosureGroup(title, content);
    const std::string key(titleKey);
    onLanguageChanged(group, [group, key] { group->toggle()->setAccessibleName(t(key)); });
    return group;
}

QLabel* symbolImage(const QString& symbol, Tint tint, TextStyle style)
{
    auto* label = new QLabel;
    auto refresh = [label, symbol, tint, style] {
        const int size = QFontMetrics(Theme::current().font(style)).height();
        label->setPixmap(iconPixmap(symbol, Theme::current().tint(tint), size, label->devicePixelRatioF()));
    };
    refresh();
    QObject::connect(&Theme::current(), &Theme::changed, label, refresh);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

} // namespace sorvid::detail

namespace sorvid::detail {

QFont rawTextFont()
{
    // 13 points where body text has 13: the theme's monospaced body size on this platform's scale.
    return Theme::current().monospaced(TextStyle::body);
}

QWidget* rawTextBox(Label* text, int margin)
{
    text->setFont(rawTextFont());
    text->selectable();
    text->setWordWrap(false);
    text->setContentsMargins(margin, margin, margin, margin);
    auto* scroller = new QScrollArea;
    scroller->setWidget(text);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->viewport()->setAutoFillBackground(false);
    text->setAutoFillBackground(false);
    // Room for every line and for the scroll bar that a long line brings.
    const int lines = std::max<int>(1, int(text->text().count(QLatin1Char('\n'))) + 1);
    scroller->setFixedHeight(QFontMetrics(text->font()).lineSpacing() * lines + 2 * margin
                             + scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    auto* box = new RoundedPanel;
    box->setFill([] { return Theme::current().window(); });
    box->setStroke([] { return Theme::current().separator(); });
    box->setRadius(6);
    box->setLayout(vbox({scroller}, 0, QMargins(1, 1, 1, 1)));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

void PaddedCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row's background and selection span the whole cell; only the text moves in.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);
    QStyleOptionViewItem inset = option;
    inset.rect.adjust(padding, 0, -padding, 0);
    inset.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, inset, index);
}

namespace {

/// The application's style, with the label of a header section inset by the cells' padding.
class PaddedHeaderStyle : public QProxyStyle {
public:
    PaddedHeaderStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
            header && element == CE_HeaderLabel) {
            QStyleOptionHeader inset = *header;
            inset.rect.adjust(PaddedCellDelegate::padding, 0, -PaddedCellDelegate::padding, 0);
            QProxyStyle::drawControl(element, &inset, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void padCells(QTableView* table)
{
    table->setItemDelegate(new PaddedCellDelegate(table));
    auto* style = new PaddedHeaderStyle;
    style->setParent(table->horizontalHeader());
    table->horizontalHeader()->setStyle(style);
}

QSize PaddedCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * padding, 0);
}

} // namespace sorvid::detail
