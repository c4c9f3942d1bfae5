#include "views/kit/PathText.h"

#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>

namespace sorvid::kit {

namespace {

constexpr int maximumLines = 2;

/// How many lines text takes at width when it may break anywhere.
int lineCount(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace

PathText::PathText(QWidget* parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto applyTheme = [this] {
        setFont(Theme::current().font(TextStyle::body));
        refresh();
    };
    applyTheme();
    connect(&Theme::current(), &Theme::changed, this, applyTheme);
}

void PathText::setPath(const QString& path)
{
    m_path = path;
    refresh();
}

QString PathText::fitted(const QString& path, const QFont& font, int width, int lines)
{
    if (width <= 0 || lineCount(path, font, width) <= lines)
        return path;
    // Keep as much of both ends as fits around the ellipsis; the end holds the file or folder name.
    const QString ellipsis = QStringLiteral("\u2026");
    qsizetype low = 0;
    qsizetype high = path.size();
    while (low < high) {
        const qsizetype keep = (low + high + 1) / 2;
        const qsizetype head = keep / 2;
        const QString candidate = path.left(head) + ellipsis + path.right(keep - head);
        if (lineCount(candidate, font, width) <= lines)
            low = keep;
        else
            high = keep - 1;
    }
    const qsizetype head = low / 2;
    return path.left(head) + ellipsis + path.right(low - head);
}

int PathText::textWidth() const
{
    return contentsRect().width() - 4;
}

void PathText::refresh()
{
    refreshText();
    fitHeight();
}

void PathText::refreshText()
{
    const QString text = fitted(m_path, font(), textWidth(), maximumLines);
    if (text != toPlainText())
        setPlainText(text);
    setPlainToolTip(this, text == m_path ? QString() : m_path);
    setAccessibleName(m_path);
}

void PathText::fitHeight()
{
    // As high as the lines shown, so a short path takes one line.
    const int lines = std::clamp(lineCount(toPlainText(), font(), std::max(1, textWidth())), 1, maximumLines);
    setFixedHeight(fontMetrics().lineSpacing() * lines + 2);
}

void PathText::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    refreshText();
    // The scroll area places its text area once for each resize, and a height set while it does so
    // would leave the text area at the old height: the new height is set once this resize is over.
    QMetaObject::invokeMethod(this, &PathText::fitHeight, Qt::QueuedConnection);
}

QSize PathText::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_path) + 8, height()};
}

QSize PathText::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 12, height()};
}

} // namespace sorvid::kit
