#pragma once
// A file-system path as text the user can select and copy: it breaks anywhere to take at most two lines,
// and a path longer than that is shortened in its middle ("/home/anna/Doc…/data"), with the whole path in
// the tool tip. Copying a path that fits copies it whole, without line breaks.

#include <QTextEdit>

namespace sorvid::kit {

class PathText : public QTextEdit {
    Q_OBJECT
public:
    explicit PathText(QWidget* parent = nullptr);
    void setPath(const QString& path);
    QString path() const { return m_path; }
    /// The text shown: the path, or its middle-shortened form.
    QString shown() const { return toPlainText(); }

    /// The text to show of path in two lines of width pixels: path itself when it fits, else its start and
    /// end around an ellipsis.
    static QString fitted(const QString& path, const QFont& font, int width, int lines = 2);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void refreshText();
    void fitHeight();
    int textWidth() const;
    QString m_path;
};

} // namespace sorvid::kit
