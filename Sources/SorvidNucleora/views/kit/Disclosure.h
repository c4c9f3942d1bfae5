#pragma once
// A disclosure group: a header that the user clicks (or presses Space on) to show or hide the content
// below it, with a chevron that points down while open. The caller owns the expanded state and may set it
// from outside; toggled() reports the user's own changes only.

#include <QAbstractButton>
#include <QWidget>

class QVBoxLayout;

namespace sorvid::kit {

class DisclosureGroup : public QWidget {
    Q_OBJECT
public:
    /// header is shown beside the chevron; content below it while expanded. Both become children.
    DisclosureGroup(QWidget* header, QWidget* content, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    /// Shows or hides the content without emitting toggled().
    void setExpanded(bool expanded);
    /// The clickable header, for the tests and for its accessible name.
    QAbstractButton* toggle() const { return m_toggle; }
    QWidget* content() const { return m_content; }
    /// Replaces the content (the old one is deleted).
    void setContent(QWidget* content);

Q_SIGNALS:
    void toggled(bool expanded);

private:
    QAbstractButton* m_toggle;
    QWidget* m_content;
    QVBoxLayout* m_layout;
    bool m_expanded = true;
};

} // namespace sorvid::kit
