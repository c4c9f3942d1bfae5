#include "views/detail/VariantTableModel.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "state/detail/DetailRules.h"
#include "views/detail/DetailPieces.h"
#include "views/kit/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace sorvid {

using namespace kit;

namespace {
constexpr const char* headerKeys[] = {"variant", "chromosome", "position", "genotype", "quality", "filter"};
const QString absent = QStringLiteral("\u2014");

QString text(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}
} // namespace

QColor genotypeColor(bool isNoCall, std::string_view genotype, std::string_view reference)
{
    switch (DetailRules::genotypeTone(isNoCall, genotype, reference)) {
    case DetailRules::GenotypeTone::noCall: return Theme::current().secondaryText();
    case DetailRules::GenotypeTone::reference: return Theme::current().tint(Tint::blue);
    case DetailRules::GenotypeTone::variant: break;
    }
    return Theme::current().tint(Tint::green);
}

VariantTableModel::VariantTableModel(std::shared_ptr<const VariantList> records, QObject* parent)
    : QAbstractTableModel(parent)
    , m_records(std::move(records))
{
    connect(&Localization::shared(), &Localization::languageChanged, this,
            [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns - 1); });
}

void VariantTableModel::setPage(std::shared_ptr<const std::vector<std::uint32_t>> filtered, std::size_t first,
                                std::size_t end)
{
    beginResetModel();
    m_filtered = std::move(filtered);
    m_first = first;
    m_end = std::max(first, end);
    endResetModel();
}

std::size_t VariantTableModel::recordIndex(int row) const
{
    const std::size_t at = m_first + std::size_t(row);
    return m_filtered ? (*m_filtered)[at] : at;
}

int VariantTableModel::rowOf(std::size_t record) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (recordIndex(row) == record)
            return row;
    return -1;
}

int VariantTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_end - m_first);
}

int VariantTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Column::columns);
}

QVariant VariantTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::size_t i = recordIndex(index.row());
    const VariantList& list = *m_records;
    const Theme& theme = Theme::current();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case variant: return text(list.name(i));
        case chromosome: return text(list.chromosome(i));
        case position: return QString::number(list.position(i));
        case genotype: return text(list.genotype(i));
        case quality: {
            const auto record = list[i];
            return record.quality ? decimalNumber(*record.quality, 1) : absent;
        }
        case filter: {
            const auto record = list[i];
            return record.filter ? QString::fromStdString(*record.filter) : absent;
        }
        default: return {};
        }
    case Qt::FontRole: {
        if (index.column() == variant || index.column() == filter) {
            QFont font = theme.font(TextStyle::body);
            font.setBold(true);
            return font;
        }
        if (index.column() == chromosome || index.column() == position || index.column() == quality)
            return theme.monospaced(TextStyle::body);
        return theme.font(TextStyle::body);
    }
    case Qt::ForegroundRole:
        if (index.column() == filter) {
            const auto record = list[i];
            if (record.filter && *record.filter == "PASS")
                return theme.tint(Tint::green);
        }
        return theme.text();
    case noCallRole: return list.isNoCall(i);
    case referenceRole: return QString::fromStdString(list[i].reference);
    default: return {};
    }
}

QVariant VariantTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns)
        return {};
    if (role == Qt::DisplayRole)
        return t(headerKeys[section]);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter); // over the cells, which are aligned so too
    return {};
}

void GenotypeBadgeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &base, painter, option.widget);

    const QString genotype = index.data(Qt::DisplayRole).toString();
    const bool noCall = index.data(VariantTableModel::noCallRole).toBool();
    const QByteArray gt = genotype.toUtf8();
    const QByteArray ref = index.data(VariantTableModel::referenceRole).toString().toUtf8();
    const QColor color = genotypeColor(noCall, std::string_view(gt.constData(), std::size_t(gt.size())),
                                       std::string_view(ref.constData(), std::size_t(ref.size())));
    QFont font = Theme::current().monospaced(TextStyle::subheadline);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(genotype) + 16;
    const int height = metrics.height() + 6;
    const QRect cell = option.rect;
    const QRectF badge(cell.left() + detail::PaddedCellDelegate::padding, cell.top() + (cell.height() - height) / 2.0,
                       std::min(width, cell.width() - 2 * detail::PaddedCellDelegate::padding), height);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    fill.setAlphaF(0.18);
    QPainterPath path;
    path.addRoundedRect(badge, 5, 5);
    painter->fillPath(path, fill);
    QColor ink = color;
    if (noCall) {
        ink = Theme::current().text();
        ink.setAlphaF(0.7);
    }
    if (option.state & QStyle::State_Selected)
        ink = option.palette.color(QPalette::HighlightedText);
    painter->setPen(ink);
    painter->setFont(font);
    painter->drawText(badge, Qt::AlignCenter, metrics.elidedText(genotype, Qt::ElideRight, int(badge.width()) - 8));
    painter->restore();
}

QSize GenotypeBadgeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QFont font = Theme::current().monospaced(TextStyle::subheadline);
    font.setBold(true);
    size.setHeight(std::max(size.height(), QFontMetrics(font).height() + 10));
    return size;
}

} // namespace sorvid
