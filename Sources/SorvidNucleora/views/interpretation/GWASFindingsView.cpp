#include "views/interpretation/GWASFindingsView.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/interpretation/FindingsTable.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace sorvid {

namespace {

constexpr int searchMaximumWidth = 320;
constexpr int traitLines = 2;

const std::vector<std::pair<int, int>> columnWidths = {{180, 280}, {60, 110}, {80, 100}, {90, 110},
                                                       {70, 110},  {60, 70},  {50, 60},  {140, 180}};

std::optional<GWASSortColumn::Key> sortKeyOf(int column)
{
    switch (column) {
    case GWASFindingsModel::trait: return GWASSortColumn::Key::trait;
    case GWASFindingsModel::rs: return GWASSortColumn::Key::rsID;
    case GWASFindingsModel::p: return GWASSortColumn::Key::pValue;
    default: return std::nullopt;
    }
}

int columnOf(GWASSortColumn::Key key)
{
    switch (key) {
    case GWASSortColumn::Key::trait: return GWASFindingsModel::trait;
    case GWASSortColumn::Key::rsID: return GWASFindingsModel::rs;
    case GWASSortColumn::Key::pValue: return GWASFindingsModel::p;
    }
    return GWASFindingsModel::trait;
}

} // namespace

GWASFindingsModel::GWASFindingsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void GWASFindingsModel::setList(const GWASFindingList* list)
{
    beginResetModel();
    m_list = list;
    m_rows.clear();
    endResetModel();
}

void GWASFindingsModel::setRows(std::vector<int> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int GWASFindingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_list ? 0 : int(m_rows.size());
}

int GWASFindingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Column::columns);
}

QVariant GWASFindingsModel::data(const QModelIndex& index, int role) const
{
    if (!m_list || !index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const GWASFinding& finding = m_list->findings()[std::size_t(m_rows[std::size_t(index.row())])];
    const GWASAssociation& a = finding.association;
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        switch (column) {
        case trait: return a.trait;
        case gene: return a.genes;
        case rs: return a.rsID;
        case genotype: return gwasGenotypeText(finding);
        case effect: return a.effectLabel();
        case p: return QString::fromStdString(a.pValue.oneDigitText());
        case frequency: return gwasFrequencyText(a);
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (column) {
        case trait: return kit::plainToolTipText(a.trait);
        case gene: return kit::plainToolTipText(a.genes);
        case genotype: return kit::plainToolTipText(labelled(t("gwas.riskAllele"), QChar(char16_t(a.riskAllele))));
        case effect: return a.effectCI.isEmpty() ? QVariant() : kit::plainToolTipText(a.effectCI);
        case p: return a.pValueText.isEmpty() ? QVariant() : kit::plainToolTipText(a.pValueText);
        default: return {};
        }
    }
    if (role == Qt::FontRole) {
        const kit::Theme& theme = kit::Theme::current();
        if (column == rs)
            return theme.monospaced(kit::TextStyle::caption);
        if (column == genotype || column == p)
            return theme.monospaced(kit::TextStyle::body);
        return theme.font(kit::TextStyle::body);
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == linksRole && column == study) {
        std::vector<CellLink> links;
        if (const QUrl url = a.pubMedURL(); url.isValid())
            links.push_back({a.author + QLatin1Char(' ') + a.date, url});
        if (const QUrl url = a.catalogURL(); url.isValid())
            links.push_back({QStringLiteral("GWAS"), url});
        return linksValue(links);
    }
    return {};
}

QVariant GWASFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case trait: return t("gwas.col.trait");
    case gene: return t("med.col.gene");
    case rs: return QStringLiteral("rs");
    case genotype: return t("med.col.genotype");
    case effect: return t("gwas.col.effect");
    case p: return QStringLiteral("p");
    case frequency: return t("gwas.col.frequency");
    case study: return t("gwas.col.study");
    default: return {};
    }
}

void GWASFindingsModel::retranslate()
{
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns - 1);
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columns - 1));
}

GWASFindingsView::GWASFindingsView(QWidget* parent)
    : QWidget(parent)
    , m_search(new QLineEdit)
    , m_twoCopies(new QCheckBox)
    , m_count(new kit::Label({}, kit::TextStyle::caption))
    , m_table(findingsTable(GWASFindingsModel::study))
    , m_model(new GWASFindingsModel(this))
{
    auto* explanation = kit::translated("gwas.explain", kit::TextStyle::caption);
    explanation->wrap()->secondary();
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(searchMaximumWidth);
    m_search->setObjectName(QStringLiteral("gwasSearch"));
    connect(m_search, &QLineEdit::textChanged, this, &GWASFindingsView::refilter);
    connect(m_twoCopies, &QCheckBox::toggled, this, &GWASFindingsView::refilter);
    m_count->secondary();

    m_model->setList(&m_list);
    m_table->setModel(m_model);
    m_table->setObjectName(QStringLiteral("gwasTable"));
    setColumnWidths(m_table, columnWidths);
    const int lineHeight = QFontMetrics(kit::Theme::current().font(kit::TextStyle::body)).lineSpacing();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(traitLines * lineHeight + 10);
    stretchColumnKeepingTitle(m_table, GWASFindingsModel::trait, columnWidths,
                              {GWASFindingsModel::gene, GWASFindingsModel::effect});
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setSectionsClickable(true);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &GWASFindingsView::sortByColumn);

    setLayout(kit::vbox(
        {explanation, kit::row({kit::grow(m_search), m_twoCopies, kit::stretch(), m_count}, 12), kit::grow(m_table)},
        8));
    kit::onLanguageChanged(this, [this] {
        m_search->setPlaceholderText(t("gwas.search"));
        // The prompt stays whole: the field takes its width from the prompt, up to its widest.
        m_search->setMinimumWidth(
            std::min(searchMaximumWidth, m_search->fontMetrics().horizontalAdvance(t("gwas.search")) + 48));
        m_search->setAccessibleName(t("gwas.search"));
        kit::setLiteralText(m_twoCopies, t("gwas.twoCopies"));
        m_table->setAccessibleName(t("med.tab.gwas"));
        m_model->retranslate();
        m_count->setText(countText());
    });
    setFindings(GWASFindingList());
}

void GWASFindingsView::setFindings(const GWASFindingList& list)
{
    m_model->setList(nullptr);
    m_list = list;
    m_list.setSortOrder(m_order);
    m_model->setList(&m_list);
    refilter();
}

void GWASFindingsView::sortByColumn(int column)
{
    const auto key = sortKeyOf(column);
    if (!key) {
        // Only three columns sort; the indicator stays on the column that decides.
        m_table->horizontalHeader()->setSortIndicator(
            columnOf(m_order.front().key), m_order.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    if (m_order.front().key == *key) {
        m_order.front().ascending = !m_order.front().ascending;
    } else {
        std::erase_if(m_order, [&](const GWASSortColumn& c) { return c.key == *key; });
        m_order.insert(m_order.begin(), GWASSortColumn{*key, true});
    }
    m_list.setSortOrder(m_order);
    refilter();
}

void GWASFindingsView::refilter()
{
    m_model->setRows(m_list.shown(m_search->text(), m_twoCopies->isChecked()));
    m_count->setText(countText());
    m_table->horizontalHeader()->blockSignals(true);
    m_table->horizontalHeader()->setSortIndicator(columnOf(m_order.front().key),
                                                  m_order.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_table->horizontalHeader()->blockSignals(false);
}

QString GWASFindingsView::countText() const
{
    return formatText(t("med.shown"), {qint64(m_model->rows().size()), qint64(m_list.findings().size())});
}

} // namespace sorvid
