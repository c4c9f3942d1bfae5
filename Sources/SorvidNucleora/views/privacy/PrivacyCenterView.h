#pragma once
// The privacy window: what the application keeps on this computer, group by group with its size, apart
// from the family's DNA files, which it never changes. Personal data (the search index with genotypes,
// profiles, notes, chromosome maps, the family-tree copy, unpacked archives and the settings that name a
// person's folder or files) is deleted as one, and the downloaded public reference data as another, each
// only after a confirmation. What a deletion could not remove is shown in the card. OK (Return) closes
// the window.

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

class QMessageBox;
class QPushButton;

namespace sorvid {

namespace kit {
class Label;
class PathText;
} // namespace kit

namespace PrivacyData {
enum class Group;
}

class DNAFileAnalyzer;
class PrivacyCenterModel;

class PrivacyCenterView : public QWidget {
    Q_OBJECT
public:
    /// The window over the application's own stores and folders.
    explicit PrivacyCenterView(DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);
    /// The window over model (tests, the gallery).
    PrivacyCenterView(DNAFileAnalyzer& analyzer, std::unique_ptr<PrivacyCenterModel> model, QWidget* parent = nullptr);
    ~PrivacyCenterView() override;

    PrivacyCenterModel& model() const { return *m_model; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* deletePersonalButton() const { return m_deletePersonal; }
    /// The open confirmation, or null.
    QMessageBox* confirmation() const;
    /// The size shown beside a group.
    QString sizeShown(PrivacyData::Group group) const;
    /// The failures or the success line shown under the personal data.
    QString outcomeShown() const;

private:
    void refresh();
    void confirm(bool personal);

    DNAFileAnalyzer& m_analyzer;
    std::unique_ptr<PrivacyCenterModel> m_model;
    QPushButton* m_ok = nullptr;
    QPushButton* m_deletePersonal = nullptr;
    QPushButton* m_deleteReferences = nullptr;
    std::map<PrivacyData::Group, kit::Label*> m_sizes;
    kit::Label* m_settingsState = nullptr;
    kit::Label* m_personalTotal = nullptr;
    kit::PathText* m_dataFolder = nullptr;
    kit::Label* m_noFolder = nullptr;
    QWidget* m_failureRow = nullptr;
    QWidget* m_doneRow = nullptr;
    QWidget* m_busyRow = nullptr;
    QPointer<QMessageBox> m_confirmation;
};

} // namespace sorvid
