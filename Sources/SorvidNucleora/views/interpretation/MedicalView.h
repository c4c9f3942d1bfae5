#pragma once
// The medical window: the user picks a raw-data file of the data folder, runs the analysis and reads the
// ClinVar and GWAS findings on two tabs, under a warning that stays in view. Everything it shows comes
// from its MedicalModel; the analysis runs off the main thread. The ClinVar tab is made anew each time it
// is chosen, so its filters start at their defaults; the GWAS tab keeps its search and order.

#include <QWidget>

#include <cstdint>
#include <memory>

class QComboBox;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace sorvid {

class DNAFileAnalyzer;
class MedicalModel;
class ClinVarFindingsView;
class GWASFindingsView;

namespace kit {
class Label;
class SegmentedControl;
} // namespace kit

class MedicalView : public QWidget {
public:
    explicit MedicalView(DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);
    ~MedicalView() override;

    enum class Tab { clinVar, gwas };

    MedicalModel& model() const { return *m_model; }
    QComboBox* filePicker() const { return m_picker; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* closeButton() const { return m_close; }
    kit::SegmentedControl* tabs() const { return m_tabs; }
    void showTab(Tab tab);
    Tab tab() const { return m_tab; }
    /// The ClinVar view on screen, or nullptr on the GWAS tab or before the first run.
    ClinVarFindingsView* clinVarView() const { return m_clinVarView; }
    /// What the GWAS tab shows instead of its table, or empty when the table is shown.
    QString gwasNotice() const;
    /// The text key of the notice in place of the trait table: a run on a sequence file finds no traits, a
    /// missing catalogue is named, and one installed after the run asks for another; null for the table.
    static const char* gwasNoticeKey(bool ranOnSequence, bool catalogInstalled, bool catalogMatched);
    /// The button to the reference-data window on the GWAS tab, shown while the catalogue is missing.
    QPushButton* referenceDataButton() const { return m_referenceData; }
    QString statusText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void refreshPicker();
    void refreshResults();
    void showClinVar();

    std::unique_ptr<MedicalModel> m_model;
    QComboBox* m_picker;
    QPushButton* m_run;
    QPushButton* m_close;
    QProgressBar* m_busy;
    QWidget* m_updateNotice;
    kit::Label* m_status;
    kit::Label* m_startHint;
    QWidget* m_results;
    kit::SegmentedControl* m_tabs;
    QStackedWidget* m_pages;
    QWidget* m_clinVarPage;
    ClinVarFindingsView* m_clinVarView = nullptr;
    GWASFindingsView* m_gwasView;
    kit::Label* m_gwasNotice;
    QPushButton* m_referenceData = nullptr;
    QWidget* m_gwasNoticePage;
    Tab m_tab = Tab::clinVar;
    std::uint64_t m_shownRevision = 0;
    bool m_started = false;
};

} // namespace sorvid
