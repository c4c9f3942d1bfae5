#include "views/kit/Layout.h"

#include <QLayoutItem>

namespace sorvid::kit {

Item aligned(QWidget* widget, Qt::Alignment alignment)
{
    Item item(widget);
    item.alignment = alignment;
    return item;
}

void addItems(QBoxLayout* layout, const std::vector<Item>& items)
{
    for (const Item& item : items) {
        switch (item.kind) {
        case Item::Kind::widget:
            if (item.widget)
                layout->addWidget(item.widget, item.factor, item.alignment);
            break;
        case Item::Kind::layout:
            if (item.layout)
                layout->addLayout(item.layout, item.factor);
            break;
        case Item::Kind::stretch: layout->addStretch(item.factor); break;
        case Item::Kind::space: layout->addSpacing(item.factor); break;
        }
    }
}

QVBoxLayout* vbox(std::initializer_list<Item> items, int spacing, QMargins margins)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    addItems(layout, std::vector<Item>(items));
    return layout;
}

QHBoxLayout* hbox(std::initializer_list<Item> items, int spacing, QMargins margins)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    addItems(layout, std::vector<Item>(items));
    return layout;
}

QWidget* column(std::initializer_list<Item> items, int spacing, QMargins margins)
{
    auto* widget = new QWidget;
    widget->setLayout(vbox(items, spacing, margins));
    return widget;
}

QWidget* row(std::initializer_list<Item> items, int spacing, QMargins margins)
{
    auto* widget = new QWidget;
    widget->setLayout(hbox(items, spacing, margins));
    return widget;
}

void clearLayout(QLayout* layout)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        else if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

} // namespace sorvid::kit
