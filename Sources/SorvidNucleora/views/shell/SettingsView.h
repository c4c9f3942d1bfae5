#pragma once
// The settings window: the interface language, the data folder, the beginner's guide and the tour, the
// opt-in to medical findings with its disclaimer, the running version with the last update check and a
// check of its own, and the application's own storage folder with the way to the reference data. It keeps
// nothing of its own: every control reads and writes the shared language, the analyzer or a stored
// setting, so a change shows at once in every other view, and closing the window loses nothing. Close
// (Escape) closes it.

#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace sorvid {

class DNAFileAnalyzer;
class UpdateController;

namespace kit {
class PathText;
}

class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);
    SettingsView(DNAFileAnalyzer& analyzer, UpdateController& updates, QWidget* parent = nullptr);

    /// The moment of the last finished check as the settings show it: abbreviated date and short time in
    /// the language's own form.
    static QString lastCheckedText(const QDateTime& moment);

    /// The text shown for the data folder: its path, or an em dash while none is set.
    static QString dataFolderText(DNAFileAnalyzer& analyzer);

    QPushButton* closeButton() const { return m_close; }
    QCheckBox* guideToggle() const { return m_guide; }
    QPushButton* tourButton() const { return m_tour; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* checkUpdatesButton() const { return m_checkUpdates; }
    /// The row of the last check; hidden until a check has finished.
    QWidget* lastCheckedRow() const { return m_lastCheckedRow; }
    QPushButton* revealDataFolderButton() const { return m_revealData; }
    QCheckBox* medicalToggle() const { return m_medical; }
    QPushButton* medicalWindowButton() const { return m_medicalWindow; }
    /// Opens the reference-data window.
    QPushButton* referenceDataButton() const { return m_referenceData; }
    QRadioButton* languageChoice(int index) const;
    QString dataFolderShown() const;
    QString storageFolderShown() const;

private:
    QWidget* languageSection();
    QWidget* dataFolderSection();
    QWidget* displaySection();
    QWidget* medicalSection();
    void showMedicalState();
    QWidget* updatesSection();
    QWidget* storageSection();
    void chooseFolder();
    void showDataFolder();

    DNAFileAnalyzer& m_analyzer;
    UpdateController& m_updates;
    QPushButton* m_close;
    QCheckBox* m_guide = nullptr;
    QPushButton* m_tour = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_revealData = nullptr;
    QCheckBox* m_medical = nullptr;
    QPushButton* m_medicalWindow = nullptr;
    QWidget* m_medicalButtons = nullptr;
    QPushButton* m_referenceData = nullptr;
    QPushButton* m_checkUpdates = nullptr;
    QWidget* m_lastCheckedRow = nullptr;
    kit::PathText* m_dataFolder = nullptr;
    kit::PathText* m_storageFolder = nullptr;
    QList<QRadioButton*> m_languages;
};

} // namespace sorvid
