#pragma once
// The tables of the multi-comparison and phasing windows: the pairs of a run, its triangulated segments
// and the matches of a phasing run with the centiMorgans on each side. One item model shows them all: it
// holds the display texts of its rows, styles each column by its kind (a name that links, a bold name,
// figures) and retitles its columns when the language changes. The row builders below make the texts of
// a result; figures follow the system locale, which a change of language leaves alone. Main thread only.

#include "engine/multicomparison/MultiComparison.h"
#include "engine/multicomparison/Phasing.h"

#include <QAbstractTableModel>
#include <QStringList>

class QTableView;

#include <functional>

namespace sorvid {

class ResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Style {
        link, ///< a name in the accent colour that follows something when clicked
        bold, ///< a name in bold
        text, ///< a plain name
        figure, ///< digits of equal width, aligned right
        sideFigure, ///< digits of equal width, aligned leading
        dimFigure, ///< like sideFigure, in the secondary colour
    };
    struct Column {
        std::function<QString()> title; ///< asked again whenever the language changes
        Style style = Style::text;
    };
    struct Row {
        QString key; ///< what the row stands for (a pair's identity, a match's file)
        QStringList cells;
        QString tip; ///< the first column's tool tip; its text when empty
    };

    explicit ResultTableModel(std::vector<Column> columns, QObject* parent = nullptr);
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return m_rows; }
    /// The row standing for key, or -1.
    int rowOf(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
};

/// Column widths of a result table: the first column (the names) takes what is left; every other column is
/// at least its entry of minimums wide, and wider when its title or its widest cell needs it, so that no
/// title is cut in any language. Call again after the rows or the language changed.
void fitColumns(QTableView* table, const std::vector<int>& minimums);

/// The key of a match's row in the side table.
QString matchKey(const std::filesystem::path& file);

/// People (a link), ≈ cM, segments, largest ≈ cM, SNPs.
std::vector<ResultTableModel::Column> pairColumns();
/// One row per pair: total and largest half-identical cM, segment count and the markers compared.
std::vector<ResultTableModel::Row> pairRows(const MultiComparisonResult& result);
/// People, Chr, position, ≈ cM, SNPs.
std::vector<ResultTableModel::Column> triangulationColumns();
/// One row per triangulated segment, in the result's order; the tip names the three files.
std::vector<ResultTableModel::Row> triangulationRows(const MultiComparisonResult& result);
/// Match, the tested parent's side (titled with parentName()), the other side, unphased.
std::vector<ResultTableModel::Column> sideColumns(std::function<QString()> parentName);
/// One row per match: cM and segment count on each side, and the unphased cM.
std::vector<ResultTableModel::Row> sideRows(const PhasingResult& result);

} // namespace sorvid
