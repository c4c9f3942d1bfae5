#include "views/multicomparison/PairDetailView.h"

#include "engine/content/Localization.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/multicomparison/MultiFormat.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace sorvid {

using namespace kit;

namespace {

constexpr int tableMinimumHeight = 220;

} // namespace

/// The segments of one comparison: half-identical, then fully identical, then X.
class PairSegmentModel : public QAbstractTableModel {
public:
    enum Column { kind, chromosome, start, end, centiMorgan, snps, columnTotal };

    explicit PairSegmentModel(QObject* parent)
        : QAbstractTableModel(parent)
    {
        connect(&Localization::shared(), &Localization::languageChanged, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }

    void setComparison(const AutosomalComparison& comparison)
    {
        beginResetModel();
        m_rows.clear();
        for (const IBDSegment& s : comparison.halfIdentical)
            m_rows.push_back({"multi.segment.half", s});
        for (const IBDSegment& s : comparison.fullyIdentical)
            m_rows.push_back({"multi.segment.full", s});
        for (const IBDSegment& s : comparison.xSegments)
            m_rows.push_back({"multi.segment.x", s});
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(Column::columnTotal);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Row& row = m_rows[std::size_t(index.row())];
        const IBDSegment& s = row.segment;
        if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case kind: return t(row.kindKey);
            case chromosome: return s.chromosome == 23 ? QStringLiteral("X") : QString::number(s.chromosome);
            case start: return MultiFormat::localeInteger(s.start);
            case end: return MultiFormat::localeInteger(s.end);
            case centiMorgan: return MultiFormat::localeDecimal(s.centiMorgan, 1);
            case snps: return QString::number(s.snps);
            }
        }
        if (role == Qt::UserRole) {
            switch (index.column()) {
            case chromosome: return s.chromosome;
            case start: return qlonglong(s.start);
            case end: return qlonglong(s.end);
            case centiMorgan: return s.centiMorgan;
            case snps: return s.snps;
            }
        }
        if (role == Qt::TextAlignmentRole && index.column() != kind)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::FontRole && index.column() != kind)
            return Theme::current().monospaced(TextStyle::body);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
        case kind: return t("multi.segment.kind");
        case chromosome: return QStringLiteral("Chr");
        case start: return t("cmp.start");
        case end: return t("cmp.end");
        case centiMorgan: return QStringLiteral("cM");
        case snps: return QStringLiteral("SNPs");
        }
        return {};
    }

private:
    struct Row {
        const char* kindKey;
        IBDSegment segment;
    };
    std::vector<Row> m_rows;
};

PairDetailView::PairDetailView(QWidget* parent)
    : QWidget(parent)
    , m_relationship((new Label({}, TextStyle::title3))->bold()->wrap())
    , m_explanation((new Label({}, TextStyle::callout))->secondary()->wrap())
    , m_overlap(new StatTile({}, {}))
    , m_total(new StatTile({}, {}))
    , m_largest(new StatTile({}, {}))
    , m_count(new StatTile({}, {}))
    , m_segments(new PairSegmentModel(this))
{
    auto* tiles = new AdaptiveGrid(150, 10);
    tiles->setWidgets({m_overlap, m_total, m_largest, m_count});
    auto* table = new SortableTable;
    table->setObjectName(QStringLiteral("pairSegments"));
    table->setSourceModel(m_segments);
    table->setMinimumHeight(tableMinimumHeight);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setLayout(vbox({m_relationship, m_explanation, tiles, grow(table)}, 10));
    onLanguageChanged(this, [this] { refresh(); });
}

void PairDetailView::setComparison(const AutosomalComparison& comparison)
{
    m_comparison = comparison;
    m_segments->setComparison(comparison);
    refresh();
}

void PairDetailView::refresh()
{
    const std::string_view key = m_comparison.relationshipKey();
    m_relationship->setText(t(key));
    m_explanation->setText(t(relationshipExplanationKey(key)));
    m_overlap->setLabel(t("multi.detail.overlap"));
    m_overlap->setValue(MultiFormat::localeInteger(m_comparison.overlap));
    m_total->setLabel(t("multi.detail.total"));
    m_total->setValue(MultiFormat::localeDecimal(MultiFormat::totalCM(m_comparison.halfIdentical), 1)
                      + QStringLiteral(" cM"));
    m_largest->setLabel(t("multi.largest"));
    m_largest->setValue(MultiFormat::localeDecimal(m_comparison.largestCM(), 1) + QStringLiteral(" cM"));
    m_count->setLabel(t("export.segments"));
    m_count->setValue(QString::number(m_comparison.halfIdentical.size()));
}

} // namespace sorvid
