#pragma once
// The rows of one page of the variant browser, as an item model over the shared VariantList: it holds the
// list, the filtered row numbers (none for "every record") and the page's range, never a copy of records.
// Columns: variant, chromosome, position, genotype, quality, filter.

#include "engine/foundation/LoadedContent.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

namespace sorvid {

class VariantTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { variant, chromosome, position, genotype, quality, filter, columns };
    /// The record's no-call flag and reference, for the genotype badge.
    static constexpr int noCallRole = Qt::UserRole + 1;
    static constexpr int referenceRole = Qt::UserRole + 2;

    explicit VariantTableModel(std::shared_ptr<const VariantList> records, QObject* parent = nullptr);

    /// Shows rows [first, end) of filtered (of every record when filtered is null).
    void setPage(std::shared_ptr<const std::vector<std::uint32_t>> filtered, std::size_t first, std::size_t end);
    /// The record index of a model row.
    std::size_t recordIndex(int row) const;
    /// The model row of a record index on this page, or -1.
    int rowOf(std::size_t recordIndex) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const VariantList> m_records;
    std::shared_ptr<const std::vector<std::uint32_t>> m_filtered;
    std::size_t m_first = 0;
    std::size_t m_end = 0;
};

/// Paints the genotype column as the badge of the browser.
class GenotypeBadgeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// The colour of a genotype badge: grey for a no-call, blue for the reference, green otherwise.
QColor genotypeColor(bool isNoCall, std::string_view genotype, std::string_view reference);

} // namespace sorvid
