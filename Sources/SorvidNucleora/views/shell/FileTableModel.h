#pragma once
// The files of the data folder as the rows of the main window's table: person, type, file, provider, date,
// time and size. Rows are the analyzer's file list ordered by person, then file name (natural order), so
// that the table's first sort by person keeps the names in order within each person. The texts of a cell
// and its hint are plain functions of one summary, for the tests.

#include "engine/foundation/DataFolderModel.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <array>
#include <optional>

namespace sorvid {

class DNAFileAnalyzer;

namespace FileTable {

enum Column { person, type, file, provider, date, time, size, columnCount };

/// The header key of a column ("person", "col.type", "file", ...).
const char* headerKey(Column column);

/// "—" for an empty person, else the owner.
QString personText(const DNAFileSummary& file);
/// The type cell: "type.segments" translated for "segments", "—" for "~", else the type label.
QString typeText(const DNAFileSummary& file);
/// "—" without provider, "FTDNA" for the long FamilyTreeDNA name, else the provider.
QString providerText(const DNAFileSummary& file);
/// Provider, product and "Kit <number>", those present, joined by " · ".
QString providerHint(const DNAFileSummary& file);
/// The translated "kind.<raw value>" text.
QString kindText(const DNAFileSummary& file);
/// The symbol and tint of a kind's icon.
QString kindSymbol(DNAFileKind kind);

/// Compare mode's marks of a row. The number is 1 for the base, 2 for the target, none otherwise and
/// outside compare mode.
std::optional<int> compareNumber(const DNAFileAnalyzer& analyzer, const DNAFileSummary& file);
/// Rows that cannot be compared with the base are dimmed to this opacity in compare mode.
constexpr double dimmedOpacity = 0.3;
/// 1.0 outside compare mode, for the base and for files compatible with it; dimmedOpacity otherwise.
double rowOpacity(const DNAFileAnalyzer& analyzer, const DNAFileSummary& file);
/// The compare hint of the person and file cells: none outside compare mode and for the base, else the
/// text of "compare.row.compatible" or "compare.row.incompatible".
std::optional<QString> rowHelp(const DNAFileAnalyzer& analyzer, const DNAFileSummary& file);

/// The analyzer's files in table order: person, then name, both natural; equal ones keep scan order.
std::vector<DNAFileSummary> tableOrder(const std::vector<DNAFileSummary>& files);

/// Which of the columns given up first (time, then provider) to hide so that the file column keeps
/// fileMinimum of the available width: widths holds every column's width, a hidden one with the width it
/// had when last shown. The result is indexed like widths; only time and provider can be true.
std::array<bool, columnCount> hiddenColumns(int available, const std::array<int, columnCount>& widths, int fileMinimum);

/// The room compare mode's numbered circle takes before a name in the person column: a gap, the circle, a gap.
constexpr int compareMarkDiameter = 16;
constexpr int compareMarkGap = 4;
constexpr int compareMarkRoom = compareMarkGap + compareMarkDiameter + compareMarkGap;

/// Draws every cell at its row's opacity; the file column with the kind icon, the name elided in the
/// middle and, for a possible duplicate, the orange duplicate mark at the trailing end; the person column
/// with compare mode's number in a filled circle before the name.
class FileCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// A person cell in compare mode asks for the circle's room besides its name.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace FileTable

class FileTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Role of a row's file URL (a QString path).
    static constexpr int urlRole = Qt::UserRole + 1;
    /// Role of the file column (false in every other): true when the file may be a duplicate of another.
    static constexpr int duplicateRole = Qt::UserRole + 2;
    /// Role of a row's opacity (double).
    static constexpr int opacityRole = Qt::UserRole + 3;
    /// Role of the person column: compare mode's number (int), or invalid.
    static constexpr int compareNumberRole = Qt::UserRole + 4;
    /// Role of the person column: true while compare mode is on, whichever rows carry a number.
    static constexpr int compareModeRole = Qt::UserRole + 5;

    explicit FileTableModel(DNAFileAnalyzer& analyzer, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const DNAFileSummary& file(int row) const { return m_files[std::size_t(row)]; }
    /// The row of the file with this URL, or -1.
    int rowOf(const std::filesystem::path& url) const;

private:
    void reload();
    DNAFileAnalyzer& m_analyzer;
    std::vector<DNAFileSummary> m_files;
};

} // namespace sorvid
