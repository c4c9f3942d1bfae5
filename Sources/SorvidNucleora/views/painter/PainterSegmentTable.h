#pragma once
// The painter's segment table: an item model over the window's rows (already sorted and filtered by the
// window with ChromosomePainter::sortRows), with the columns match, chromosome, start, end, cM and ancestor.
// Typed comparisons sort a list of 100,000 rows in a blink, where text comparison through a proxy would
// not; a click on a header makes that column the first key and keeps the others behind it. Cell texts are
// made only when the view asks for a shown cell.

#include "engine/painter/PainterLayout.h"

#include <QAbstractTableModel>

namespace sorvid {

class PainterSegmentTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PainterSegmentTableModel(QObject* parent = nullptr);

    /// Every row of the document, in table order; shown are those that setVisible names.
    void setAllRows(std::vector<PaintedSegmentRow> rows);
    /// Positions in the list of all rows, ascending.
    void setVisible(std::vector<std::uint32_t> visible);
    const std::vector<PaintedSegmentRow>& allRows() const { return m_all; }
    /// The shown row at a table row.
    const PaintedSegmentRow& row(int tableRow) const { return m_all[m_visible[std::size_t(tableRow)]]; }
    int visibleCount() const { return int(m_visible.size()); }
    /// The table row of a segment id, or -1 when the segment is not shown.
    int rowOf(const QUuid& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Called by the table's header: the window re-sorts (sortRequested) and hands the rows back.
    void sort(int column, Qt::SortOrder order) override;

    /// Refreshes the header texts after a change of language.
    void retranslate();

Q_SIGNALS:
    void sortRequested(SegmentSortKey key);

private:
    std::vector<PaintedSegmentRow> m_all;
    std::vector<std::uint32_t> m_visible;
    std::vector<int> m_tableRowOf; // per row of m_all: its table row, or -1
    QHash<QUuid, std::uint32_t> m_allByID;
};

} // namespace sorvid
