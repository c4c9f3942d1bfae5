#pragma once
// The item models of the multi-comparison and phasing tables: the pairs of a run, its triangulated
// segments, the segments of one pair and the matches of a phasing run with the centiMorgans on each
// side. Each holds a copy of the rows it shows, answers display texts in the current language and
// retitles its columns when the language changes. Main thread only.

#include "engine/multicomparison/MultiComparison.h"
#include "engine/multicomparison/Phasing.h"

#include <QAbstractTableModel>

namespace sorvid {

/// One row per pair: the pair's name (a link), total and largest half-identical cM, segment count and
/// the markers compared.
class PairTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { people, totalCM, segments, largest, snps, columnTotal };
    explicit PairTableModel(QObject* parent = nullptr);
    void setResult(const MultiComparisonResult* result);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<QString> m_names;
    std::vector<const MultiPair*> m_pairs;
};

/// One row per triangulated segment, in the result's order.
class TriangulationTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { people, chromosome, interval, centiMorgan, snps, columnTotal };
    explicit TriangulationTableModel(QObject* parent = nullptr);
    void setResult(const MultiComparisonResult* result);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        QString names;
        QString files;
        IBDSegment segment;
    };
    std::vector<Row> m_rows;
};

/// The matches of a phasing run: name, cM and count on the tested parent's side and on the other side,
/// and the unphased cM.
class SideTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { match, tested, other, unphased, columnTotal };
    explicit SideTableModel(QObject* parent = nullptr);
    void setResult(const PhasingResult* result);
    /// The match file of a row.
    std::filesystem::path idAt(int row) const;
    /// The row of a match file, or -1.
    int rowOf(const std::filesystem::path& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        std::filesystem::path id;
        QString name;
        double testedCM = 0;
        qsizetype testedCount = 0;
        double otherCM = 0;
        qsizetype otherCount = 0;
        double unphasedCM = 0;
    };
    QString m_parentName;
    std::vector<Row> m_rows;
};

} // namespace sorvid
