#pragma once
// Small pieces that several sections of the detail pane share: the card panel, the labelled value tile,
// the titled disclosure group and a symbol sized to a text style.

#include "views/kit/Cards.h"
#include "views/kit/Text.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <string_view>

namespace sorvid::kit {
class DisclosureGroup;
}

namespace sorvid::detail {

/// A card on the control background: rounded corners, hairline outline, content inset by padding.
kit::RoundedPanel* cardPanel(QWidget* content, int padding, qreal radius = 12);

/// A small box with a label above its value (bold monospaced, selectable).
QWidget* fieldTile(const QString& label, const QString& value);
/// The same with a translated label that follows the language.
QWidget* keyedFieldTile(std::string_view labelKey, const QString& value);
/// A tile whose value is worked out again whenever the language changes, such as a date.
QWidget* keyedFieldTile(std::string_view labelKey, std::function<QString()> value);

/// A disclosure group titled by the translation of titleKey in bold (following the language), after the
/// symbol when one is named, over content; open until the caller closes it.
kit::DisclosureGroup* disclosure(std::string_view titleKey, QWidget* content,
                                 kit::TextStyle style = kit::TextStyle::subheadline, const QString& symbol = {});

/// A symbol as a fixed picture in a tint, sized to a text style.
QLabel* symbolImage(const QString& symbol, kit::Tint tint, kit::TextStyle style);

/// The font of text shown as the file holds it (a raw line, a header): monospaced at the body size.
QFont rawTextFont();

/// A box that scrolls sideways over text as the file holds it, never wrapping it: the text is selectable,
/// on the window background in a rounded outline, and the box is as tall as the text's lines.
QWidget* rawTextBox(kit::Label* text, int margin = 10);

/// Cells with room on both sides, so that a number aligned to the right of its column never touches the
/// text of the next one.
class PaddedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int padding = 8;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// Gives table's cells PaddedCellDelegate and moves the texts of its column headers in by as much, so that
/// each header stands over its column's text, left or right as the column is aligned.
void padCells(QTableView* table);

} // namespace sorvid::detail
