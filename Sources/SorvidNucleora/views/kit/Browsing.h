#pragma once
// The shared pieces of the record browsers of the detail pane: the search box, the page switcher and the
// hint shown while no row is selected. They hold no records; a browser tells them what to show and
// listens to what the user does.

#include <QWidget>

#include <cstdint>

class QLineEdit;
class QToolButton;

namespace sorvid::kit {

class Label;

/// A magnifying glass, a plain text field with a translated prompt and, while it holds text, a clear button.
class SearchBox : public QWidget {
    Q_OBJECT
public:
    explicit SearchBox(const char* promptKey, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }
Q_SIGNALS:
    void textEdited(const QString& text); ///< as the user types or clears
    void submitted(); ///< Return
protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_field;
    QToolButton* m_clear;
};

/// Previous and next buttons around a text naming the page shown; the buttons disable at the ends.
class PageSwitcher : public QWidget {
    Q_OBJECT
public:
    /// labelled: "Page 3 of 12" (keys "page" and "of") instead of "3 / 12".
    explicit PageSwitcher(bool labelled = false, int spacing = 6, QWidget* parent = nullptr);
    void setPage(std::int64_t shown, std::int64_t count);
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QString text() const;
Q_SIGNALS:
    void previous();
    void next();

private:
    void refresh();
    bool m_labelled;
    std::int64_t m_shown = 1;
    std::int64_t m_count = 1;
    QToolButton* m_previous;
    QToolButton* m_next;
    Label* m_text;
};

/// The full-width row "select a row to inspect it" with a pointing hand in the accent colour, on a
/// rounded panel in the control background.
QWidget* noSelectionHint();

} // namespace sorvid::kit
