#pragma once
// The header bar of the detail pane and the three load states below it: the prompt to load the file,
// the progress of the read with a cancel button, and the error box with a retry button. They hold no
// state; their buttons call back into the pane, which calls the analyzer.

#include "engine/foundation/DataFolderModel.h"

#include <QWidget>

#include <functional>

class QProgressBar;
class QPushButton;

namespace sorvid {

namespace kit {
class Label;
}

/// The file's name and detail text, the compare button (only for a file with a comparison category; it
/// runs compare), its extension badge and its kind badge.
QWidget* detailHeaderBar(const DNAFileSummary& file, std::function<void()> compare);

class LoadPrompt : public QWidget {
    Q_OBJECT
public:
    LoadPrompt(const DNAFileSummary& file, std::function<void()> load, QWidget* parent = nullptr);
    QPushButton* loadButton() const { return m_load; }

private:
    QPushButton* m_load;
};

class LoadingCard : public QWidget {
    Q_OBJECT
public:
    LoadingCard(std::function<void()> cancel, QWidget* parent = nullptr);
    void setProgress(double progress);
    QString percentText() const;
    QPushButton* cancelButton() const { return m_cancel; }

private:
    kit::Label* m_percent;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

class LoadErrorBox : public QWidget {
    Q_OBJECT
public:
    /// message: a localisation key or a failure description; shown through t() and localizedFailure().
    LoadErrorBox(const QString& message, std::function<void()> retry, QWidget* parent = nullptr);
    QString shownText() const;
    QPushButton* retryButton() const { return m_retry; }

private:
    kit::Label* m_text;
    QPushButton* m_retry;
};

} // namespace sorvid
