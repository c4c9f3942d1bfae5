#include "views/detail/GenericTableBrowser.h"

#include "engine/content/Localization.h"
#include "views/detail/FieldExplanationsCard.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"

#include <QHeaderView>

namespace sorvid {

using namespace kit;

namespace {
constexpr int tableMinimumHeight = 250;
constexpr int tableMaximumHeight = 350;
constexpr int cellMinimumWidth = 130;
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
    // Cells are selected one at a time so that one value can be copied.
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    auto* title = translated("dataViewer", TextStyle::title3)->bold();
    setLayout(vbox({title, m_table, new FieldExplanationsCard(file)}, 16));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace sorvid
