#include "ReadingConventions.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>

namespace sorvid::gallery {

namespace {

// The depth and width of the accessible tree that is read; the first rows of a long list are written by
// the same code as the rest.
constexpr int deepest = 40;
constexpr int widest = 120;
// How much of a fault's text its line quotes.
constexpr int quotedLength = 60;

QString quoted(const QString& text)
{
    QString one = text.simplified();
    if (one.size() > quotedLength)
        one = one.left(quotedLength) + QStringLiteral("…");
    return QLatin1Char('"') + one + QLatin1Char('"');
}

/// Where an object lies: its class and the names of it and of its named ancestors, innermost first.
QString where(const QObject* object)
{
    QStringList names;
    for (const QObject* o = object; o && names.size() < 3; o = o->parent())
        if (!o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_")))
            names << o->objectName();
    QString out = QString::fromLatin1(object->metaObject()->className());
    if (!names.isEmpty())
        out += QStringLiteral(" in ") + names.join(QStringLiteral(" < "));
    return out;
}

QString plain(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

/// The texts a widget shows itself, apart from what its accessible element says.
QStringList shownTexts(const QWidget* widget)
{
    QStringList texts{widget->accessibleName(), widget->accessibleDescription()};
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        texts << plain(label->text());
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        texts << button->text();
    else if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        texts << line->text() << line->placeholderText();
    else if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        texts << edit->toPlainText();
    else if (const auto* plainEdit = qobject_cast<const QPlainTextEdit*>(widget))
        texts << plainEdit->toPlainText();
    else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        texts << group->title();
    return texts;
}

class Walk {
public:
    explicit Walk(QString languageCode)
        : m_language(std::move(languageCode))
    {
    }

    void look(const QString& text, const QObject* owner)
    {
        if (text.isEmpty() || m_seen.contains(text))
            return;
        m_seen.insert(text);
        for (const QString& fault : foreignConventionsIn(text, m_language))
            m_faults << QStringLiteral("%1 in %2 (%3)").arg(fault, quoted(text), where(owner));
    }

    /// owner: the nearest object above element, which names where an element without one (a cell) lies.
    void accessible(QAccessibleInterface* element, int depth, const QObject* owner)
    {
        if (!element || !element->isValid() || depth > deepest || element->state().invisible)
            return;
        if (element->object())
            owner = element->object();
        for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            look(element->text(kind), owner);
        const int count = std::min(element->childCount(), widest);
        for (int index = 0; index < count; ++index)
            accessible(element->child(index), depth + 1, owner);
    }

    QStringList faults() const { return m_faults; }

private:
    QString m_language;
    QSet<QString> m_seen;
    QStringList m_faults;
};

} // namespace

QStringList foreignConventions(QWidget* window, const QString& languageCode)
{
    Walk walk(languageCode);
    if (languageCode == QLatin1String("en"))
        return {};
    walk.look(window->windowTitle(), window);
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    for (const QWidget* widget : widgets)
        if (widget->isVisible())
            for (const QString& text : shownTexts(widget))
                walk.look(text, widget);
    walk.accessible(QAccessible::queryAccessibleInterface(window), 0, window);
    return walk.faults();
}

} // namespace sorvid::gallery
