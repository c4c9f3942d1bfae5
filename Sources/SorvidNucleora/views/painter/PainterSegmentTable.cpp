#include "views/painter/PainterSegmentTable.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"
#include "views/kit/Theme.h"
#include "views/painter/PainterColors.h"

namespace sorvid {

PainterSegmentTableModel::PainterSegmentTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void PainterSegmentTableModel::setAllRows(std::vector<PaintedSegmentRow> rows)
{
    beginResetModel();
    m_all = std::move(rows);
    m_visible.clear();
    m_tableRowOf.assign(m_all.size(), -1);
    m_allByID.clear();
    m_allByID.reserve(qsizetype(m_all.size()));
    for (std::size_t i = 0; i < m_all.size(); ++i)
        m_allByID.insert(m_all[i].segment.id, std::uint32_t(i));
    endResetModel();
}

void PainterSegmentTableModel::setVisible(std::vector<std::uint32_t> visible)
{
    beginResetModel();
    for (const std::uint32_t index : m_visible)
        m_tableRowOf[index] = -1;
    m_visible = std::move(visible);
    for (std::size_t row = 0; row < m_visible.size(); ++row)
        m_tableRowOf[m_visible[row]] = int(row);
    endResetModel();
}

int PainterSegmentTableModel::rowOf(const QUuid& id) const
{
    const auto found = m_allByID.constFind(id);
    return found == m_allByID.cend() ? -1 : m_tableRowOf[*found];
}

int PainterSegmentTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

int PainterSegmentTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant PainterSegmentTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_visible.size())
        return {};
    const PaintedSegmentRow& row = m_all[m_visible[std::size_t(index.row())]];
    const auto column = SegmentColumn(index.column());
    const QString language = rawValue(Localization::shared().language());
    if (role == Qt::DisplayRole) {
        switch (column) {
        case SegmentColumn::match: return row.segment.matchName;
        case SegmentColumn::chromosome: return PainterColors::chromosomeLabel(row.segment.chromosome);
        case SegmentColumn::start: return groupedNumber(row.segment.start, language);
        case SegmentColumn::end: return groupedNumber(row.segment.end, language);
        case SegmentColumn::centiMorgans: return decimalNumber(row.segment.centiMorgans, 1);
        case SegmentColumn::assignment: return row.assignment;
        }
    }
    if (role == Qt::TextAlignmentRole && column != SegmentColumn::match && column != SegmentColumn::assignment)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && column == SegmentColumn::assignment && !row.segment.ancestorID)
        return kit::Theme::current().secondaryText();
    if (role == Qt::ToolTipRole && column == SegmentColumn::match)
        return row.segment.matchName + QStringLiteral(" · ") + row.segment.source;
    return {};
}

QVariant PainterSegmentTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && SegmentColumn(section) == SegmentColumn::chromosome)
        return t("chromosome");
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (SegmentColumn(section)) {
    case SegmentColumn::match: return t("phase.match");
    case SegmentColumn::chromosome:
        return t("painter.chromosomeShort"); // the full word as its tool tip; the column is narrow
    case SegmentColumn::start: return t("cmp.start");
    case SegmentColumn::end: return t("cmp.end");
    case SegmentColumn::centiMorgans: return QStringLiteral("cM");
    case SegmentColumn::assignment: return t("painter.ancestor");
    }
    return {};
}

void PainterSegmentTableModel::sort(int column, Qt::SortOrder order)
{
    if (column >= 0 && column < 6)
        Q_EMIT sortRequested({SegmentColumn(column), order});
}

void PainterSegmentTableModel::retranslate()
{
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 5);
    if (!m_visible.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 5));
}

} // namespace sorvid
