#include "views/detail/GenericTableBrowser.h"

#include "engine/content/Localization.h"
#include "views/detail/DetailPieces.h"
#include "views/detail/FieldExplanationsCard.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"

#include <QHeaderView>

#include <algorithm>

namespace sorvid {

using namespace kit;

namespace {
constexpr int tableMinimumHeight = 250;
constexpr int tableMaximumHeight = 350;
constexpr int cellMinimumWidth = 130;
/// A column grows with its header and values up to this width; a longer value is cut and shown whole
/// as tool tip.
constexpr int cellMaximumWidth = 420;
/// Rows whose values size the columns; a long table is measured by its first rows only.
constexpr int measuredRows = 200;
} // namespace

GenericTableModel::GenericTableModel(std::shared_ptr<const LoadedContent> owner, const GenericTableContent& content,
                                     QObject* parent)
    : QAbstractTableModel(parent)
    , m_owner(std::move(owner))
    , m_content(content)
{
}

int GenericTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_content.rows.size());
}

int GenericTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_content.headers.size());
}

QVariant GenericTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole))
        return {};
    const auto& cells = m_content.rows[std::size_t(index.row())];
    const auto column = std::size_t(index.column());
    return column < cells.size() ? cells[column] : QStringLiteral("\u2014");
}

QVariant GenericTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter); // over the cells, which are aligned so too
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && section >= 0 && std::size_t(section) < m_content.headers.size())
        return m_content.headers[std::size_t(section)];
    return {};
}

GenericTableBrowser::GenericTableBrowser(std::shared_ptr<const LoadedContent> owner, const GenericTableContent& content,
                                         const DNAFileSummary& file, QWidget* parent)
    : QWidget(parent)
    , m_table(new SortableTable)
{
    auto* model = new GenericTableModel(std::move(owner), content, this);
    m_table->setSourceModel(model);
    m_table->setSortingEnabled(false);
    m_table->horizontalHeader()->setSortIndicatorShown(false);
    m_table->horizontalHeader()->setMinimumSectionSize(cellMinimumWidth);
    m_table->horizontalHeader()->setDefaultSectionSize(cellMinimumWidth);
    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_table->setMinimumHeight(tableMinimumHeight);
    m_table->setMaximumHeight(tableMaximumHeight);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    detail::padCells(m_table);
    // Each column is as wide as its header and values need, so that no header is cut off.
    m_table->horizontalHeader()->setResizeContentsPrecision(measuredRows);
    m_table->verticalHeader()->setResizeContentsPrecision(measuredRows);
    m_table->resizeColumnsToContents();
    for (int column = 0; column < model->columnCount(); ++column)
        m_table->setColumnWidth(column, std::clamp(m_table->columnWidth(column), cellMinimumWidth, cellMaximumWidth));
    // Cells are selected one at a time so that one value can be copied.
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    auto* title = translated("dataViewer", TextStyle::title3)->bold();
    setLayout(vbox({title, m_table, new FieldExplanationsCard(file)}, 16));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace sorvid
