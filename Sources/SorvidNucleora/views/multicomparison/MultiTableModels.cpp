#include "views/multicomparison/MultiTableModels.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"
#include "views/multicomparison/MultiFormat.h"

#include <QFont>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace sorvid {

using kit::TextStyle;
using kit::Theme;
using Style = ResultTableModel::Style;

namespace {

bool isFigure(Style style)
{
    return style == Style::figure || style == Style::sideFigure || style == Style::dimFigure;
}

const QString arrow = QStringLiteral(" \u2194 ");
const QString dot = QStringLiteral(" \u00B7 ");

/// "%.0f cM · %d": the cM of a side and its number of segments.
QString sideCell(const std::vector<IBDSegment>& segments)
{
    return formatText(QStringLiteral("%@ cM \u00B7 %d"),
                      {decimalNumber(totalCM(segments), 0), FormatArg(long(segments.size()))});
}

} // namespace

ResultTableModel::ResultTableModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{
    connect(&Localization::shared(), &Localization::languageChanged, this, [this] {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
}

void ResultTableModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // A title may name someone of the new rows (the tested parent).
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ResultTableModel::rowOf(const QString& key) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return int(i);
    return -1;
}

int ResultTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    const Style style = m_columns[std::size_t(index.column())].style;
    switch (role) {
    case Qt::DisplayRole: return index.column() < row.cells.size() ? row.cells[index.column()] : QString();
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        if (index.column() != 0 || row.cells.isEmpty())
            return {};
        if (role == Qt::AccessibleTextRole)
            return row.cells.front();
        return kit::plainToolTipText(row.tip.isEmpty() ? row.cells.front() : row.tip);
    case Qt::FontRole:
        if (isFigure(style))
            return Theme::current().monospaced(TextStyle::body);
        if (style == Style::bold) {
            QFont font = Theme::current().font(TextStyle::body);
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (style == Style::link)
            return Theme::current().accent();
        if (style == Style::dimFigure)
            return Theme::current().secondaryText();
        return {};
    case Qt::TextAlignmentRole:
        if (style == Style::figure)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[std::size_t(section)].title();
}

void fitColumns(QTableView* table, const std::vector<int>& minimums)
{
    constexpr int breathing = 8; // between a figure and the next column's
    const QAbstractItemView* view = table; // where the widest cell is public
    QHeaderView* header = table->horizontalHeader();
    header->setMinimumSectionSize(30);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column) {
        const auto index = std::size_t(column - 1);
        const int minimum = index < minimums.size() ? minimums[index] : 0;
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, std::max({minimum, header->sectionSizeHint(column) + breathing,
                                                view->sizeHintForColumn(column) + breathing}));
    }
}

QString matchKey(const std::filesystem::path& file)
{
    return QString::fromStdString(file.string());
}

std::vector<ResultTableModel::Column> pairColumns()
{
    return {{[] { return t("multi.people"); }, Style::link},
            {[] { return QStringLiteral("\u2248 cM"); }, Style::figure},
            {[] { return t("export.segments"); }, Style::figure},
            {[] { return t("multi.largest"); }, Style::figure},
            {[] { return QStringLiteral("SNPs"); }, Style::figure}};
}

std::vector<ResultTableModel::Row> pairRows(const MultiComparisonResult& result)
{
    std::vector<ResultTableModel::Row> rows;
    for (const MultiPair& pair : result.pairs) {
        const AutosomalComparison& c = pair.comparison;
        rows.push_back(
            {pair.identity(),
             {personName(result.participants[std::size_t(pair.a)].file) + arrow
                  + personName(result.participants[std::size_t(pair.b)].file),
              MultiFormat::localeDecimal(totalCM(c.halfIdentical), 1),
              MultiFormat::localeInteger(std::int64_t(c.halfIdentical.size())),
              MultiFormat::localeDecimal(c.largestCM(), 1), MultiFormat::localeInteger(std::int64_t(c.overlap))},
             {}});
    }
    return rows;
}

std::vector<ResultTableModel::Column> triangulationColumns()
{
    return {{[] { return t("multi.people"); }, Style::text},
            {[] { return QStringLiteral("Chr"); }, Style::figure},
            {[] { return t("multi.interval"); }, Style::figure},
            {[] { return QStringLiteral("\u2248 cM"); }, Style::figure},
            {[] { return QStringLiteral("SNPs"); }, Style::figure}};
}

std::vector<ResultTableModel::Row> triangulationRows(const MultiComparisonResult& result)
{
    std::vector<ResultTableModel::Row> rows;
    rows.reserve(result.triangulations.size());
    for (const TriangulatedSegment& found : result.triangulations) {
        const auto& a = result.participants[std::size_t(found.a)].file;
        const auto& b = result.participants[std::size_t(found.b)].file;
        const auto& c = result.participants[std::size_t(found.c)].file;
        const IBDSegment& s = found.segment;
        rows.push_back(
            {found.identity(),
             {personName(a) + dot + personName(b) + dot + personName(c), QString::number(s.chromosome),
              MultiFormat::localeInteger(s.start) + QStringLiteral(" \u2013 ") + MultiFormat::localeInteger(s.end),
              MultiFormat::localeDecimal(s.centiMorgan, 1), MultiFormat::localeInteger(s.snps)},
             a.name + QLatin1Char('\n') + b.name + QLatin1Char('\n') + c.name});
    }
    return rows;
}

std::vector<ResultTableModel::Column> sideColumns(std::function<QString()> parentName)
{
    return {{[] { return t("phase.match"); }, Style::bold},
            {[parentName = std::move(parentName)] { return formatText(t("phase.testedSide"), {parentName()}); },
             Style::sideFigure},
            {[] { return t("phase.otherSide"); }, Style::sideFigure},
            {[] { return t("phase.unphased"); }, Style::dimFigure}};
}

std::vector<ResultTableModel::Row> sideRows(const PhasingResult& result)
{
    std::vector<ResultTableModel::Row> rows;
    for (const SideComparison& side : result.sides)
        rows.push_back({matchKey(side.id()),
                        {personName(side.match.file), sideCell(side.testedSide), sideCell(side.otherSide),
                         decimalNumber(totalCM(side.unphased.halfIdentical), 0) + QStringLiteral(" cM")},
                        {}});
    return rows;
}

} // namespace sorvid
