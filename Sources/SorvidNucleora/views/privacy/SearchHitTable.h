#pragma once
// The hits of a search as an item model: person, marker, place, value and file, one row a hit. Places
// sort by chromosome number, then position; a marker without a place shows none.

#include "engine/privacy/SearchIndexStore.h"

#include <QAbstractTableModel>

#include <vector>

namespace sorvid {

class SearchHitTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { person, marker, place, value, file, columns };

    explicit SearchHitTable(QObject* parent = nullptr);
    void setHits(std::vector<SearchHit> hits);
    const SearchHit& hit(int row) const { return m_hits[std::size_t(row)]; }

    /// "1:752566"; empty for position 0.
    static QString placeText(const SearchHit& hit);
    /// The sort key of the place column: chromosomes 1 to 22 and X in their order, then every other
    /// chromosome and the hits without a place as one group; by position within each.
    static double placeOrder(const SearchHit& hit);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<SearchHit> m_hits;
};

} // namespace sorvid
