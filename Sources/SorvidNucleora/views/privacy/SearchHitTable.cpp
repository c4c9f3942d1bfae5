#include "views/privacy/SearchHitTable.h"

#include "engine/content/Localization.h"
#include "engine/foundation/ChromosomeNumber.h"
#include "views/kit/Text.h"

namespace sorvid {

SearchHitTable::SearchHitTable(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void SearchHitTable::setHits(std::vector<SearchHit> hits)
{
    beginResetModel();
    m_hits = std::move(hits);
    endResetModel();
}

QString SearchHitTable::placeText(const SearchHit& hit)
{
    if (hit.position <= 0)
        return {};
    return hit.chromosome + QLatin1Char(':') + QString::number(hit.position);
}

int SearchHitTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_hits.size());
}

int SearchHitTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns);
}

double SearchHitTable::placeOrder(const SearchHit& hit)
{
    // Positions stay below 10^10, so the chromosome always decides first.
    const int number = chromosomeNumber(hit.chromosome).value_or(99);
    return double(number) * 1e10 + double(hit.position);
}

QVariant SearchHitTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SearchHit& h = hit(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        QString text;
        switch (index.column()) {
        case person: text = h.owner; break;
        case marker: text = h.marker; break;
        case place: text = placeText(h); break;
        case value: text = h.value; break;
        case file: text = h.fileName; break;
        default: break;
        }
        return role == Qt::ToolTipRole ? QVariant(kit::plainToolTipText(text)) : QVariant(text);
    }
    if (role == Qt::UserRole && index.column() == place)
        return placeOrder(h);
    return {};
}

QVariant SearchHitTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case person: return t("person");
    case marker: return t("search.marker");
    case place: return t("position");
    case value: return t("search.value");
    case file: return t("file");
    default: return {};
    }
}

} // namespace sorvid
