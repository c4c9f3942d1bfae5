#pragma once
// A settings form in the grouped style: each section is a header text over a rounded panel whose rows are
// divided by hairlines. A labelled row puts its label on the leading side and its value beside it. A row
// that is hidden takes its padding and its hairline with it.

#include "views/kit/Cards.h"

#include <QString>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace sorvid::kit {

class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    /// Appends a row below a hairline (none above the first shown row).
    void addRow(QWidget* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* hairline; ///< above the row; none for the first
        QWidget* padded;
        QWidget* row;
    };
    void followRows();

    std::vector<Row> m_entries;
    Label* m_title;
    RoundedPanel* m_panel;
    QVBoxLayout* m_rows;
};

/// A row of label and value; the label keeps its width, the value takes the rest.
QWidget* labeledRow(Label* label, QWidget* value);

/// A horizontal hairline in the separator colour.
QWidget* divider();

} // namespace sorvid::kit
