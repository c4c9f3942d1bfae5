#pragma once
// Layout builders: the code of a view has the shape of the view.
//
//     column({title, row({searchField, stretch(), countLabel}), table}, 12)
//
// An Item is a widget, a layout, a stretch or a fixed space. column() and row() return a plain widget that
// owns its layout (margins 0 unless given); vbox() and hbox() return the layout itself.

#include <QBoxLayout>
#include <QMargins>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace sorvid::kit {

struct Item {
    enum class Kind { widget, layout, stretch, space };
    Item(QWidget* w, int stretchFactor = 0)
        : kind(Kind::widget)
        , widget(w)
        , factor(stretchFactor)
    {
    }
    Item(QLayout* l, int stretchFactor = 0)
        : kind(Kind::layout)
        , layout(l)
        , factor(stretchFactor)
    {
    }
    static Item makeStretch(int factor) { return Item(Kind::stretch, factor); }
    static Item makeSpace(int points) { return Item(Kind::space, points); }

    Kind kind;
    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int factor = 0;
    Qt::Alignment alignment;

private:
    Item(Kind k, int value)
        : kind(k)
        , factor(value)
    {
    }
};

inline Item stretch(int factor = 1)
{
    return Item::makeStretch(factor);
}
inline Item space(int points)
{
    return Item::makeSpace(points);
}
/// A widget that takes a share of the room left over.
inline Item grow(QWidget* widget, int factor = 1)
{
    return Item(widget, factor);
}
/// A widget held at one side of its cell.
Item aligned(QWidget* widget, Qt::Alignment alignment);

QVBoxLayout* vbox(std::initializer_list<Item> items, int spacing = 12, QMargins margins = {});
QHBoxLayout* hbox(std::initializer_list<Item> items, int spacing = 8, QMargins margins = {});
QWidget* column(std::initializer_list<Item> items, int spacing = 12, QMargins margins = {});
QWidget* row(std::initializer_list<Item> items, int spacing = 8, QMargins margins = {});

/// Adds items to an existing box layout.
void addItems(QBoxLayout* layout, const std::vector<Item>& items);

/// Removes and deletes everything a layout holds (its widgets too).
void clearLayout(QLayout* layout);

inline QMargins margins(int all)
{
    return {all, all, all, all};
}

} // namespace sorvid::kit
