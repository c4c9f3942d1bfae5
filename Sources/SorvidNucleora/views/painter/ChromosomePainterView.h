#pragma once
// The painter window: one chromosome map per person of the data folder. A header (title, person picker,
// import, help, close), the explanation, then the sidebar (ancestors, new ancestor, search, counts and the
// segment table) beside the painted map or, for one chromosome, the zoom view; a status line below.
//
// The window holds the view state (selection, sort order, search, zoomed chromosome, import message) and
// one ChromosomeMapModel. While the model reads a document, the main area shows that it is loading and
// every edit control is disabled. Every edit goes through the model, which saves at once and reports
// trouble; the status line shows the model's error in orange until it is resolved, else the last import's
// failure in orange, else the import's message. The rows of the table are derived once per change of document,
// search or sort, not per repaint; for a document read in the background they are derived there, with the
// map's bars, in the table's current order. So are they after an edit of a large map: until they arrive,
// the table and the map go on showing the document before the edit (shownDocument), while the ancestors
// and every edit follow the model's document at once.

#include "engine/painter/PainterOperations.h"
#include "state/painter/ChromosomeMapModel.h"
#include "views/painter/PainterSegmentTable.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <utility>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace sorvid {

namespace kit {
class Label;
class SearchBox;
} // namespace kit
class ChromosomeMapPainting;
class ChromosomeZoomView;

class ChromosomePainterView : public QWidget {
    Q_OBJECT
public:
    explicit ChromosomePainterView(QStringList owners, QWidget* parent = nullptr);

    ChromosomeMapModel& model() { return m_model; }
    const QStringList& owners() const { return m_owners; }

    /// Chooses the person shown, as the picker does.
    void setOwner(const QString& owner);

    // The actions of the sidebar and the import; each does what its control does.
    void importFiles(const std::vector<std::filesystem::path>& files);
    void addAncestor();
    void assignSelection(const QUuid& ancestor);
    void removeAncestor(const QUuid& ancestor);
    void unassignSelection();
    void removeSelectedSegments();
    void toggleSelection(const QUuid& id);
    void setSelection(const QSet<QUuid>& selection);
    void setSearch(const QString& search);
    void zoom(std::optional<int> chromosome);

    const QSet<QUuid>& selection() const { return m_selection; }
    QSet<QUuid> highlighted() const;
    /// The document the table and the map show: the model's, or the one before it while it is laid out.
    const std::shared_ptr<const ChromosomeMapDocument>& shownDocument() const { return m_shownDocument; }
    /// The rows the table shows, in its order.
    std::vector<PaintedSegmentRow> rows() const;
    std::optional<int> zoomed() const { return m_zoomed; }
    const std::vector<SegmentSortKey>& sortOrder() const { return m_sortOrder; }
    void sortBy(SegmentSortKey key);

    /// The status line's text and whether it shows a failure.
    QString statusText() const;
    bool statusIsError() const;
    QString countText() const;
    std::optional<QString> importMessage() const
    {
        return m_importMessage ? std::optional(m_importMessage->text()) : std::nullopt;
    }

    // Controls, for the tests and the gallery.
    QComboBox* personPicker() const { return m_person; }
    QPushButton* importButton() const { return m_import; }
    QLineEdit* ancestorField() const { return m_ancestorName; }
    QComboBox* sidePicker() const { return m_side; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* unassignButton() const { return m_unassign; }
    QPushButton* removeButton() const { return m_remove; }
    QTableView* table() const { return m_tableView; }
    kit::SearchBox* searchBox() const { return m_search; }
    ChromosomeMapPainting* painting() const { return m_painting; }
    ChromosomeZoomView* zoomView() const { return m_zoomView; }
    QWidget* ancestorList() const { return m_ancestorList; }
    /// The row that shows, in the main area, that the person's document is being read.
    QWidget* loadingRow() const { return m_loading; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* header();
    QWidget* sidebar();
    /// The entry of the person list that names person; none when the list does not hold them.
    std::optional<QString> listedOwner(const QString& person) const;
    void chooseFiles();
    void showHelp();
    void documentChanged();
    ChromosomeMapModel::Preparation preparation() const;
    void updatePreparation();
    void showInPlace(std::shared_ptr<const ChromosomeMapDocument> document);
    void showLayout(std::shared_ptr<const ChromosomeMapDocument> document, ChromosomePainter::PainterLayout layout);
    void startLayout();
    void refreshRows();
    void refreshFilter();
    void refreshAncestors();
    void refreshHighlight();
    void refreshControls();
    void refreshStatus();
    void refreshLoading();
    void showPage();
    void selectionFromTable();
    void selectionToTable();
    bool edit(const std::function<void(ChromosomeMapDocument&)>& change);

    QStringList m_owners;
    ChromosomeMapModel m_model;
    /// The model's document as this window last took it.
    std::shared_ptr<const ChromosomeMapDocument> m_document = m_model.document();
    /// The document of the table's rows and the map's bars.
    std::shared_ptr<const ChromosomeMapDocument> m_shownDocument = m_document;
    using Laid = std::shared_ptr<ChromosomePainter::PainterLayout>;
    LatestTask<Laid> m_layout;
    QSet<QUuid> m_selection;
    std::vector<SegmentSortKey> m_sortOrder{{SegmentColumn::chromosome, Qt::AscendingOrder},
                                            {SegmentColumn::start, Qt::AscendingOrder}};
    QString m_searchText;
    std::optional<ShownText> m_importMessage; // written when shown, so that it follows the language
    std::optional<std::pair<QString, QString>> m_importError; // file name and failure, translated when shown
    std::optional<int> m_zoomed;
    bool m_shown = false;
    bool m_syncingSelection = false;

    QComboBox* m_person;
    QPushButton* m_import;
    QToolButton* m_help;
    QPushButton* m_close;
    QVBoxLayout* m_ancestorRows;
    QWidget* m_ancestorList;
    QScrollArea* m_ancestorScroll;
    QLineEdit* m_ancestorName;
    QComboBox* m_side;
    QPushButton* m_add;
    kit::SearchBox* m_search;
    kit::Label* m_count;
    QPushButton* m_unassign;
    QPushButton* m_remove;
    PainterSegmentTableModel* m_table;
    QTableView* m_tableView;
    QStackedWidget* m_main;
    ChromosomeMapPainting* m_painting;
    ChromosomeZoomView* m_zoomView;
    QWidget* m_loading;
    kit::Label* m_status;
};

} // namespace sorvid
