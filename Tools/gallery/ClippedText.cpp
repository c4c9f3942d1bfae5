#include "ClippedText.h"

#include "views/kit/Cards.h"
#include "views/kit/Text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace sorvid::gallery {

namespace {

// A pixel of slack: sizes are rounded from fractional font metrics.
constexpr int tolerance = 1;
// Rows of a long list that are looked at; the rows below the first screen are drawn by the same code.
constexpr int rowsLooked = 60;

/// Text with its no-break spaces as plain spaces, which is how a tool tip's rich text gives them back.
QString spaced(QString text)
{
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return text;
}

QString plainTip(const QString& tip)
{
    if (tip.startsWith(QLatin1String("<qt>")) || Qt::mightBeRichText(tip))
        return spaced(QTextDocumentFragment::fromHtml(tip).toPlainText());
    return spaced(tip);
}

/// The tool tip that over shows when the mouse rests at point: what a person sees, whether the tip comes
/// from a model, a delegate or the widget itself.
QString shownTip(QWidget* over, QPoint point)
{
    // A tip that is hidden stays on screen a moment longer with its text: a mark shown first tells a new
    // tip from none.
    const QString mark = QStringLiteral("\u2063no tip");
    QToolTip::showText(over->mapToGlobal(point), mark, over);
    QHelpEvent help(QEvent::ToolTip, point, over->mapToGlobal(point));
    QApplication::sendEvent(over, &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip == mark ? QString() : plainTip(tip);
}

QString shownButtonText(QString text)
{
    // "&&" shows one "&"; a single "&" marks the mnemonic and is not drawn.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QString quoted(const QString& text)
{
    constexpr int longest = 70;
    QString one = text.simplified();
    if (one.size() > longest)
        one = one.left(longest) + QStringLiteral("…");
    return QLatin1Char('"') + one + QLatin1Char('"');
}

QString sizeText(int width, int height)
{
    return QStringLiteral("%1×%2").arg(width).arg(height);
}

/// Where a widget lies: the names of it and of its named ancestors, innermost first.
QString where(const QWidget* widget)
{
    QStringList names;
    for (const QWidget* w = widget; w && names.size() < 3; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            names << name;
    }
    QString out = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty())
        out += QStringLiteral(" showing ") + quoted(label->text());
    // An unnamed widget is found by the first text inside it.
    if (names.isEmpty() || names.front() != widget->objectName())
        for (const QLabel* label : widget->findChildren<const QLabel*>())
            if (!label->text().isEmpty()) {
                out += QStringLiteral(" holding ") + quoted(label->text().left(30));
                break;
            }
    if (!names.isEmpty())
        out += QStringLiteral(" in ") + names.join(QStringLiteral(" < "));
    return out;
}

class Walk {
public:
    explicit Walk(QWidget* window)
        : m_window(window)
    {
    }

    QStringList run()
    {
        visit(m_window);
        return m_found;
    }

private:
    void report(const QWidget* widget, const QString& fault)
    {
        const QPoint at = widget->mapTo(m_window, QPoint(0, 0));
        m_found << fault + QStringLiteral(" (") + where(widget)
                       + QStringLiteral(" at %1,%2 sized %3)")
                             .arg(at.x())
                             .arg(at.y())
                             .arg(sizeText(widget->width(), widget->height()));
    }

    void visit(QWidget* widget)
    {
        if (!widget->isVisibleTo(m_window) || (widget->isWindow() && widget != m_window))
            return;
        if (widget != m_window)
            checkInsideParent(widget);
        checkText(widget);
        checkNeighbours(widget);
        for (QObject* child : widget->children())
            if (auto* w = qobject_cast<QWidget*>(child))
                visit(w);
    }

    static bool isViewport(const QWidget* widget)
    {
        const auto* area = widget ? qobject_cast<const QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
        return area && area->viewport() == widget;
    }

    // A widget that sticks out of its parent is cut by it. The content of a scroll area may run below its
    // viewport, which scrolls; past its right edge it may not, which the scroll area itself reports.
    void checkInsideParent(QWidget* widget)
    {
        const QWidget* parent = widget->parentWidget();
        if (!parent || isViewport(parent) || widget->width() <= 0 || widget->height() <= 0)
            return;
        const QRect inner = parent->rect().adjusted(-tolerance, -tolerance, tolerance, tolerance);
        const QRect r = widget->geometry();
        if (inner.contains(r))
            return;
        const int right = std::max(0, r.right() - inner.right());
        const int bottom = std::max(0, r.bottom() - inner.bottom());
        const int left = std::max(0, inner.left() - r.left());
        const int top = std::max(0, inner.top() - r.top());
        QStringList sides;
        if (left)
            sides << QStringLiteral("%1 px at the left").arg(left);
        if (right)
            sides << QStringLiteral("%1 px at the right").arg(right);
        if (top)
            sides << QStringLiteral("%1 px at the top").arg(top);
        if (bottom)
            sides << QStringLiteral("%1 px at the bottom").arg(bottom);
        report(widget, QStringLiteral("widget cut by its parent, %1").arg(sides.join(QStringLiteral(", "))));
    }

    // Neighbours in one layout never share pixels; when they do, the layout was squeezed below what its
    // widgets need and they lie on top of each other.
    void checkNeighbours(QWidget* widget)
    {
        if (!widget->layout() || qobject_cast<QStackedLayout*>(widget->layout()))
            return;
        std::vector<QWidget*> laidOut;
        collect(widget->layout(), laidOut);
        for (std::size_t a = 0; a < laidOut.size(); ++a)
            for (std::size_t b = a + 1; b < laidOut.size(); ++b) {
                if (sameGridCell(laidOut[a], laidOut[b]))
                    continue;
                const QRect both = laidOut[a]->geometry().intersected(laidOut[b]->geometry());
                if (both.width() > tolerance && both.height() > tolerance)
                    report(laidOut[a], QStringLiteral("lies on top of %1 over %2")
                                           .arg(where(laidOut[b]), sizeText(both.width(), both.height())));
            }
    }

    // Two widgets put into one cell of a grid lie over each other on purpose: an overlay over a list.
    static bool sameGridCell(QWidget* a, QWidget* b)
    {
        auto* grid = a->parentWidget() == b->parentWidget() && a->parentWidget()
                       ? qobject_cast<QGridLayout*>(a->parentWidget()->layout())
                       : nullptr;
        if (!grid || grid->indexOf(a) < 0 || grid->indexOf(b) < 0)
            return false;
        int ra, ca, rsa, csa, rb, cb, rsb, csb;
        grid->getItemPosition(grid->indexOf(a), &ra, &ca, &rsa, &csa);
        grid->getItemPosition(grid->indexOf(b), &rb, &cb, &rsb, &csb);
        return ra == rb && ca == cb;
    }

    void collect(QLayout* layout, std::vector<QWidget*>& out)
    {
        if (qobject_cast<QStackedLayout*>(layout))
            return;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* w = item->widget()) {
                if (w->isVisibleTo(m_window) && w->width() > 0 && w->height() > 0)
                    out.push_back(w);
            } else if (QLayout* inner = item->layout()) {
                collect(inner, out);
            }
        }
    }

    void checkText(QWidget* widget)
    {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            checkSideways(area);
        if (auto* label = qobject_cast<QLabel*>(widget))
            checkLabel(label);
        else if (auto* box = qobject_cast<QCheckBox*>(widget))
            checkByHint(box, QStringLiteral("check box"), shownButtonText(box->text()));
        else if (auto* radio = qobject_cast<QRadioButton*>(widget))
            checkByHint(radio, QStringLiteral("radio button"), shownButtonText(radio->text()));
        else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
            if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                checkByHint(tool, QStringLiteral("button"), shownButtonText(tool->text()));
        } else if (auto* push = qobject_cast<QPushButton*>(widget))
            checkPushButton(push);
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            checkTabs(tabs);
        else if (auto* header = qobject_cast<QHeaderView*>(widget))
            checkHeader(header);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            checkCombo(combo);
        else if (auto* chip = qobject_cast<kit::TagChip*>(widget))
            checkByHint(chip, QStringLiteral("chip"), chip->text());
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            checkCells(view);
    }

    void checkSideways(QAbstractScrollArea* area)
    {
        // A frame within a scrolling page that shows a line of a file as it stands scrolls sideways in its
        // own frame, as a sequence viewer does.
        bool nested = false;
        for (QWidget* w = area->parentWidget(); w && !nested; w = w->parentWidget())
            nested = qobject_cast<QScrollArea*>(w) != nullptr;
        if (nested && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return;
        if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll->widget()) {
            const int over = scroll->widget()->width() - scroll->viewport()->width();
            if (over > tolerance)
                report(area, QStringLiteral("content %1 px wider than the scroll area, held wide by %2")
                                 .arg(over)
                                 .arg(widest(scroll->widget(), scroll->viewport()->width())));
            return;
        }
        // A table of many columns or a sequence that keeps its lines scrolls sideways in its own frame; the
        // cells and headers it shows are looked at one by one.
        if (qobject_cast<QAbstractItemView*>(area) || qobject_cast<QPlainTextEdit*>(area)
            || qobject_cast<QTextEdit*>(area))
            return;
        if (area->horizontalScrollBar()->maximum() > tolerance)
            report(area, QStringLiteral("scrolls sideways by %1 px").arg(area->horizontalScrollBar()->maximum()));
    }

    // The innermost widget whose minimum width, where it stands, reaches past room: what keeps a
    // scroll area's content from narrowing to its viewport.
    QString widest(QWidget* content, int room)
    {
        QWidget* found = content;
        const auto minimumWidth = [](const QWidget* w) {
            return std::max(w->minimumWidth(), w->minimumSizeHint().width());
        };
        for (bool deeper = true; deeper;) {
            deeper = false;
            QWidget* next = nullptr;
            for (QObject* child : found->children()) {
                auto* w = qobject_cast<QWidget*>(child);
                if (!w || !w->isVisibleTo(m_window) || w->isWindow())
                    continue;
                const bool past = w->mapTo(content, QPoint(0, 0)).x() + minimumWidth(w) > room + tolerance;
                if (past && (!next || minimumWidth(w) > minimumWidth(next)))
                    next = w;
            }
            if (next) {
                found = next;
                deeper = true;
            }
        }
        return where(found)
             + QStringLiteral(" of minimum width %1")
                   .arg(std::max(found->minimumWidth(), found->minimumSizeHint().width()));
    }

    void checkLabel(QLabel* label)
    {
        const QString shown = label->text();
        if (shown.isEmpty())
            return;
        auto* own = qobject_cast<kit::Label*>(label);
        const QString whole = own ? own->text() : shown;
        if (shown != whole) {
            if (!elidedOnPurpose(shown, label->toolTip()))
                report(label, QStringLiteral("label %1 shortened to %2 without the whole text as its tool tip")
                                  .arg(quoted(whole), quoted(shown)));
            return;
        }
        const QSize have = label->size();
        if (label->wordWrap()) {
            const int longestWord = label->minimumSizeHint().width();
            const int height = label->heightForWidth(have.width());
            if (longestWord > have.width() + tolerance)
                report(label, QStringLiteral("label %1 has a word %2 px wide in %3 px")
                                  .arg(quoted(whole))
                                  .arg(longestWord)
                                  .arg(have.width()));
            else if (height > have.height() + tolerance)
                report(label, QStringLiteral("wrapped label %1 needs %2 px high at its width %3, has %4")
                                  .arg(quoted(whole))
                                  .arg(height)
                                  .arg(have.width())
                                  .arg(have.height()));
            return;
        }
        const QSize need = label->sizeHint();
        if (need.width() > have.width() + tolerance || need.height() > have.height() + tolerance)
            report(label, QStringLiteral("label %1 needs %2, has %3")
                              .arg(quoted(whole), sizeText(need.width(), need.height()),
                                   sizeText(have.width(), have.height())));
    }

    void checkByHint(QWidget* widget, const QString& kind, const QString& text)
    {
        if (text.isEmpty())
            return;
        const QSize need = widget->sizeHint();
        if (need.width() <= widget->width() + tolerance && need.height() <= widget->height() + tolerance)
            return;
        if (elidedOnPurpose(text, widget->toolTip()))
            return;
        report(widget, QStringLiteral("%1 %2 needs %3, has %4")
                           .arg(kind, quoted(text), sizeText(need.width(), need.height()),
                                sizeText(widget->width(), widget->height())));
    }

    void checkPushButton(QPushButton* button)
    {
        const QString text = shownButtonText(button->text());
        if (text.isEmpty())
            return;
        // The style's hint keeps a button at least 80 px wide whatever its text; what the text needs is
        // the text, the icon and the style's margins.
        const QStyle* style = button->style();
        int need = button->fontMetrics().horizontalAdvance(text)
                 + 2
                       * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2
                          + style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
        if (!button->icon().isNull())
            need += button->iconSize().width() + 4;
        if (button->menu())
            need += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
        const bool cut = need > button->width() + tolerance || button->fontMetrics().height() > button->height();
        if (cut && !elidedOnPurpose(text, button->toolTip()))
            report(
                button,
                QStringLiteral("button %1 needs %2 px wide, has %3").arg(quoted(text)).arg(need).arg(button->width()));
    }

    void checkTabs(QTabBar* tabs)
    {
        const QStyle* style = tabs->style();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            const QString text = shownButtonText(tabs->tabText(i));
            const QRect r = tabs->tabRect(i);
            if (!tabs->rect().adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(r)) {
                report(tabs, QStringLiteral("tab %1 lies outside its tab bar").arg(quoted(text)));
                continue;
            }
            int need = tabs->fontMetrics().horizontalAdvance(text)
                     + style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
            if (!tabs->tabIcon(i).isNull())
                need += tabs->iconSize().width() + 4;
            for (const auto side : {QTabBar::LeftSide, QTabBar::RightSide})
                if (QWidget* button = tabs->tabButton(i, side))
                    need += button->sizeHint().width();
            const bool vertical = tabs->shape() == QTabBar::RoundedWest || tabs->shape() == QTabBar::RoundedEast
                               || tabs->shape() == QTabBar::TriangularWest || tabs->shape() == QTabBar::TriangularEast;
            const int have = vertical ? r.height() : r.width();
            if (need > have + tolerance && plainTip(tabs->tabToolTip(i)) != text)
                report(tabs, QStringLiteral("tab %1 needs %2 px, has %3").arg(quoted(text)).arg(need).arg(have));
        }
    }

    void checkHeader(QHeaderView* header)
    {
        if (header->orientation() != Qt::Horizontal || !header->model())
            return;
        const QAbstractItemModel* model = header->model();
        const QStyle* style = header->style();
        const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int logical = 0; logical < header->count(); ++logical) {
            if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0)
                continue;
            const QString text = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QFont font = header->font();
            if (const QVariant f = model->headerData(logical, Qt::Horizontal, Qt::FontRole); f.canConvert<QFont>())
                font = qvariant_cast<QFont>(f).resolve(font);
            int need = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
                need += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
            const int have = header->sectionSize(logical);
            if (need <= have + tolerance)
                continue;
            const QString tip = shownTip(
                header->viewport(), QPoint(header->sectionViewportPosition(logical) + have / 2, header->height() / 2));
            if (!tip.contains(spaced(text)))
                report(header, QStringLiteral("column header %1 needs %2 px, has %3 and no tool tip")
                                   .arg(quoted(text))
                                   .arg(need)
                                   .arg(have));
        }
    }

    void checkCombo(QComboBox* combo)
    {
        const QString text = combo->currentText();
        if (text.isEmpty() || combo->isEditable())
            return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        int width = combo->fontMetrics().horizontalAdvance(text);
        if (!combo->itemIcon(combo->currentIndex()).isNull())
            width += combo->iconSize().width() + 4;
        const QSize need = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                            QSize(width, combo->fontMetrics().height()), combo);
        if (need.width() > combo->width() + tolerance && plainTip(combo->toolTip()) != text)
            report(combo, QStringLiteral("pop-up menu showing %1 needs %2 px, has %3")
                              .arg(quoted(text))
                              .arg(need.width())
                              .arg(combo->width()));
    }

    std::vector<QModelIndex> shownRows(QAbstractItemView* view)
    {
        std::vector<QModelIndex> rows;
        const int bottom = view->viewport()->height();
        if (auto* tree = qobject_cast<QTreeView*>(view)) {
            for (QModelIndex index = tree->indexAt(QPoint(1, 1)); index.isValid() && int(rows.size()) < rowsLooked;
                 index = tree->indexBelow(index)) {
                if (tree->visualRect(index).top() > bottom)
                    break;
                rows.push_back(index.siblingAtColumn(0));
            }
            return rows;
        }
        const QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model->rowCount(root) && int(rows.size()) < rowsLooked; ++row) {
            const QModelIndex index = model->index(row, 0, root);
            const QRect r = view->visualRect(index);
            if (r.isValid() && r.bottom() >= 0 && r.top() <= bottom)
                rows.push_back(index);
            else if (r.isValid() && r.top() > bottom)
                break;
        }
        return rows;
    }

    void checkCells(QAbstractItemView* view)
    {
        if (!view->model())
            return;
        const auto* table = qobject_cast<QTableView*>(view);
        const auto* tree = qobject_cast<QTreeView*>(view);
        for (const QModelIndex& first : shownRows(view)) {
            const int columns = view->model()->columnCount(first.parent());
            for (int column = 0; column < columns; ++column) {
                if ((table && table->isColumnHidden(column)) || (tree && tree->isColumnHidden(column)))
                    continue;
                const QModelIndex index = first.siblingAtColumn(column);
                if (view->indexWidget(index))
                    continue;
                checkCell(view, index);
            }
        }
    }

    void checkCell(QAbstractItemView* view, const QModelIndex& index)
    {
        const QRect have = view->visualRect(index);
        if (have.width() <= 0 || have.height() <= 0)
            return;
        auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(index));
        const QVariant value = index.data(Qt::DisplayRole);
        if (!delegate || !value.isValid())
            return;
        const QString text = delegate->displayText(value, view->locale());
        if (text.isEmpty())
            return;
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        option.rect = have;
        option.decorationSize = view->iconSize().isValid()
                                  ? view->iconSize()
                                  : QSize(view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view),
                                          view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view));
        option.textElideMode = view->textElideMode();
        option.showDecorationSelected =
            view->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, view);
        if (auto* t = qobject_cast<QTableView*>(view); t && t->wordWrap())
            option.features |= QStyleOptionViewItem::WrapText;
        if (auto* t = qobject_cast<QTreeView*>(view); t && t->wordWrap())
            option.features |= QStyleOptionViewItem::WrapText;
        if (auto* l = qobject_cast<QListView*>(view); l && l->wordWrap())
            option.features |= QStyleOptionViewItem::WrapText;
        const QSize need = delegate->sizeHint(option, index);
        if (need.width() <= have.width() + tolerance && need.height() <= have.height() + tolerance)
            return;
        const QString tip = shownTip(view->viewport(), have.center());
        if (tip.simplified().contains(spaced(text).simplified()))
            return;
        report(view, QStringLiteral("cell %1 (row %2, column %3) needs %4, has %5 and no tool tip")
                         .arg(quoted(text))
                         .arg(index.row())
                         .arg(index.column())
                         .arg(sizeText(need.width(), need.height()), sizeText(have.width(), have.height())));
    }

    QWidget* m_window;
    QStringList m_found;
};

} // namespace

bool elidedOnPurpose(const QString& shown, const QString& tip)
{
    const QString ellipsis = QStringLiteral("…");
    const QString whole = plainTip(tip);
    const QString cut = spaced(shown);
    if (!cut.contains(ellipsis) || whole == cut || whole.size() < cut.size() - 1)
        return false;
    const QStringList parts = cut.split(ellipsis);
    if (!whole.startsWith(parts.front()) || !whole.endsWith(parts.back()))
        return false;
    qsizetype from = parts.front().size();
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        from = whole.indexOf(parts[i], from);
        if (from < 0)
            return false;
        from += parts[i].size();
    }
    return from <= whole.size() - parts.back().size();
}

std::optional<std::vector<KnownFault>> readKnownFaults(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::vector<KnownFault> out;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0 || tab + 1 >= line.size())
            return std::nullopt;
        out.push_back({line.left(tab), line.mid(tab + 1)});
    }
    return out;
}

bool isKnown(const std::vector<KnownFault>& known, const QString& page, const QString& fault)
{
    return std::any_of(known.begin(), known.end(), [&](const KnownFault& k) {
        const bool onPage = k.page.endsWith(QLatin1Char('*')) ? page.startsWith(k.page.chopped(1)) : page == k.page;
        return onPage && fault.contains(k.text);
    });
}

QStringList clippedTexts(QWidget* window)
{
    return Walk(window).run();
}

} // namespace sorvid::gallery
