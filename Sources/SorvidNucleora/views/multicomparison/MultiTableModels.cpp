#include "views/multicomparison/MultiTableModels.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"
#include "views/multicomparison/MultiFormat.h"

#include <QFont>

namespace sorvid {

using kit::TextStyle;
using kit::Theme;

namespace {

/// Retitles the columns of model whenever the language changes.
void followLanguage(QAbstractTableModel* model)
{
    QObject::connect(&Localization::shared(), &Localization::languageChanged, model, [model] {
        Q_EMIT model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
        if (model->rowCount() > 0)
            Q_EMIT model->dataChanged(model->index(0, 0),
                                      model->index(model->rowCount() - 1, model->columnCount() - 1));
    });
}

QVariant digits()
{
    return Theme::current().monospaced(TextStyle::body);
}

} // namespace

PairTableModel::PairTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    followLanguage(this);
}

void PairTableModel::setResult(const MultiComparisonResult* result)
{
    beginResetModel();
    m_pairs.clear();
    m_names.clear();
    if (result)
        for (const MultiPair& pair : result->pairs) {
            m_pairs.push_back(&pair);
            m_names.push_back(personName(result->participants[std::size_t(pair.a)].file) + QStringLiteral(" \u2194 ")
                              + personName(result->participants[std::size_t(pair.b)].file));
        }
    endResetModel();
}

int PairTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_pairs.size());
}

int PairTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Column::columnTotal);
}

QVariant PairTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const AutosomalComparison& comparison = m_pairs[std::size_t(index.row())]->comparison;
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case people: return m_names[std::size_t(index.row())];
        case totalCM: return MultiFormat::localeDecimal(MultiFormat::totalCM(comparison.halfIdentical), 1);
        case segments: return QString::number(comparison.halfIdentical.size());
        case largest: return MultiFormat::localeDecimal(comparison.largestCM(), 1);
        case snps: return QString::number(comparison.overlap);
        }
    }
    if (role == Qt::ForegroundRole && index.column() == people)
        return Theme::current().accent();
    if (role == Qt::FontRole && index.column() != people)
        return digits();
    if (role == Qt::TextAlignmentRole && index.column() != people)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == people)
        return kit::plainToolTipText(m_names[std::size_t(index.row())]);
    if (role == Qt::AccessibleTextRole && index.column() == people)
        return m_names[std::size_t(index.row())];
    return {};
}

QVariant PairTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case people: return t("multi.people");
    case totalCM: return QStringLiteral("\u2248 cM");
    case segments: return t("export.segments");
    case largest: return t("multi.largest");
    case snps: return QStringLiteral("SNPs");
    }
    return {};
}

TriangulationTableModel::TriangulationTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    followLanguage(this);
}

void TriangulationTableModel::setResult(const MultiComparisonResult* result)
{
    beginResetModel();
    m_rows.clear();
    if (result)
        for (const TriangulatedSegment& found : result->triangulations) {
            const auto& a = result->participants[std::size_t(found.a)].file;
            const auto& b = result->participants[std::size_t(found.b)].file;
            const auto& c = result->participants[std::size_t(found.c)].file;
            const QString dot = QStringLiteral(" \u00B7 ");
            m_rows.push_back({personName(a) + dot + personName(b) + dot + personName(c),
                              a.name + QLatin1Char('\n') + b.name + QLatin1Char('\n') + c.name, found.segment});
        }
    endResetModel();
}

int TriangulationTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TriangulationTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Column::columnTotal);
}

QVariant TriangulationTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case people: return row.names;
        case chromosome: return QString::number(row.segment.chromosome);
        case interval:
            return QString::number(row.segment.start) + QStringLiteral(" \u2013 ") + QString::number(row.segment.end);
        case centiMorgan: return MultiFormat::localeDecimal(row.segment.centiMorgan, 1);
        case snps: return QString::number(row.segment.snps);
        }
    }
    if (role == Qt::ToolTipRole && index.column() == people)
        return kit::plainToolTipText(row.files);
    if (role == Qt::FontRole && index.column() != people)
        return digits();
    if (role == Qt::TextAlignmentRole && index.column() != people)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TriangulationTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case people: return t("multi.people");
    case chromosome: return QStringLiteral("Chr");
    case interval: return t("multi.interval");
    case centiMorgan: return QStringLiteral("\u2248 cM");
    case snps: return QStringLiteral("SNPs");
    }
    return {};
}

SideTableModel::SideTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    followLanguage(this);
}

void SideTableModel::setResult(const PhasingResult* result)
{
    beginResetModel();
    m_rows.clear();
    m_parentName = result ? personName(result->parent.file) : QString();
    if (result)
        for (const SideComparison& side : result->sides)
            m_rows.push_back({side.id(), personName(side.match.file), MultiFormat::totalCM(side.testedSide),
                              qsizetype(side.testedSide.size()), MultiFormat::totalCM(side.otherSide),
                              qsizetype(side.otherSide.size()), MultiFormat::totalCM(side.unphased.halfIdentical)});
    endResetModel();
}

std::filesystem::path SideTableModel::idAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[std::size_t(row)].id : std::filesystem::path();
}

int SideTableModel::rowOf(const std::filesystem::path& id) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return int(i);
    return -1;
}

int SideTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SideTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Column::columnTotal);
}

QVariant SideTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case match: return row.name;
        case tested:
            return formatText(QStringLiteral("%@ cM \u00B7 %d"),
                              {formatFixedQ(row.testedCM, 0), FormatArg(long(row.testedCount))});
        case other:
            return formatText(QStringLiteral("%@ cM \u00B7 %d"),
                              {formatFixedQ(row.otherCM, 0), FormatArg(long(row.otherCount))});
        case unphased: return formatFixedQ(row.unphasedCM, 0) + QStringLiteral(" cM");
        }
    }
    if (role == Qt::FontRole) {
        if (index.column() == match) {
            QFont font = Theme::current().font(TextStyle::body);
            font.setBold(true);
            return font;
        }
        return digits();
    }
    if (role == Qt::ForegroundRole && index.column() == unphased)
        return Theme::current().secondaryText();
    if (role == Qt::ToolTipRole && index.column() == match)
        return kit::plainToolTipText(row.name);
    return {};
}

QVariant SideTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case match: return t("phase.match");
    case tested: return formatText(t("phase.testedSide"), {m_parentName});
    case other: return t("phase.otherSide");
    case unphased: return t("phase.unphased");
    }
    return {};
}

} // namespace sorvid
