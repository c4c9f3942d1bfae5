#pragma once
// The browser of a delimited table in which no genotype columns were found: its columns as plain text
// in a scrolling table, then the field explanations. The rows are an item model over the loaded rows;
// a row shorter than the headers shows "—" in the missing cells, cells beyond the headers are not shown.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <memory>

namespace sorvid {

namespace kit {
class SortableTable;
}

class GenericTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// content must outlive the model (the browser keeps the loaded content alive).
    explicit GenericTableModel(std::shared_ptr<const LoadedContent> owner, const GenericTableContent& content,
                               QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const LoadedContent> m_owner;
    const GenericTableContent& m_content;
};

class GenericTableBrowser : public QWidget {
    Q_OBJECT
public:
    GenericTableBrowser(std::shared_ptr<const LoadedContent> owner, const GenericTableContent& content,
                        const DNAFileSummary& file, QWidget* parent = nullptr);
    kit::SortableTable* table() const { return m_table; }

private:
    kit::SortableTable* m_table;
};

} // namespace sorvid
