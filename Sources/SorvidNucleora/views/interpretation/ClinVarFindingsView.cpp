#include "views/interpretation/ClinVarFindingsView.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/interpretation/FindingsTable.h"
#include "views/kit/Buttons.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace sorvid {

namespace {

constexpr int starsPickerWidth = 240;
constexpr int searchMaximumWidth = 300;
constexpr int categorySpacing = 12;
constexpr int conditionLines = 2;

const std::vector<std::pair<int, int>> columnWidths = {{90, 110}, {60, 80},   {160, 280}, {110, 150},
                                                       {60, 70},  {120, 170}, {110, 120}};

kit::Tint tintOf(ClinVarCategory category)
{
    switch (category) {
    case ClinVarCategory::pathogenic: return kit::Tint::red;
    case ClinVarCategory::riskFactor: return kit::Tint::orange;
    case ClinVarCategory::drugResponse: return kit::Tint::blue;
    case ClinVarCategory::protective: return kit::Tint::green;
    case ClinVarCategory::conflicting: return kit::Tint::yellow;
    case ClinVarCategory::uncertain: return kit::Tint::gray;
    case ClinVarCategory::benign: return kit::Tint::teal;
    case ClinVarCategory::other: return kit::Tint::gray;
    }
    return kit::Tint::gray;
}

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

ClinVarFindingsModel::ClinVarFindingsModel(const ClinVarFindingList& list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
{
}

void ClinVarFindingsModel::setRows(std::vector<int> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ClinVarFindingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ClinVarFindingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Column::columns);
}

QVariant ClinVarFindingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const MedicalFinding& finding = m_list.findings()[std::size_t(m_rows[std::size_t(index.row())])];
    const ClinVarEntry& entry = finding.entry;
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        switch (column) {
        case category: return t(categoryKey(entry.category()));
        case gene: return text(entry.gene);
        case condition: return text(entry.condition);
        case genotype: return finding.genotype + QStringLiteral(" \u00b7 ") + t(zygosityKey(finding));
        case review: return starText(ClinVarEntry::stars(entry.reviewStatus));
        case position: return positionText(entry);
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        if (column == condition)
            return kit::plainToolTipText(text(entry.condition));
        if (column == review)
            return kit::plainToolTipText(text(entry.reviewStatus).replace(QLatin1Char('_'), QLatin1Char(' ')));
        return {};
    }
    if (role == Qt::FontRole) {
        const kit::Theme& theme = kit::Theme::current();
        if (column == category || column == gene) {
            QFont font = theme.font(kit::TextStyle::body);
            font.setBold(true);
            return font;
        }
        if (column == genotype)
            return theme.monospaced(kit::TextStyle::body);
        if (column == position)
            return theme.monospaced(kit::TextStyle::caption);
        return theme.font(kit::TextStyle::body);
    }
    if (role == Qt::ForegroundRole && column == category)
        return kit::Theme::current().tint(tintOf(entry.category()));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == linksRole && column == links) {
        std::vector<CellLink> cellLinks;
        if (const auto url = entry.variationURL())
            cellLinks.push_back({QStringLiteral("ClinVar"), *url});
        if (const auto url = entry.snpediaURL())
            cellLinks.push_back({QStringLiteral("SNPedia"), *url});
        return linksValue(cellLinks);
    }
    return {};
}

QVariant ClinVarFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const keys[] = {"med.col.category", "med.col.gene",     "med.col.condition", "med.col.genotype",
                                       "med.col.review",   "med.col.position", "med.col.links"};
    return section >= 0 && section < int(columns) ? t(keys[section]) : QVariant();
}

void ClinVarFindingsModel::retranslate()
{
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns - 1);
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columns - 1));
}

ClinVarFindingsView::ClinVarFindingsView(ClinVarFindingList findings, QWidget* parent)
    : QWidget(parent)
    , m_list(std::move(findings))
    , m_stars(new QComboBox)
    , m_search(new QLineEdit)
    , m_count(new kit::Label({}, kit::TextStyle::caption))
    , m_hidden(nullptr)
    , m_hiddenText(new kit::Label({}, kit::TextStyle::callout))
    , m_table(findingsTable(ClinVarFindingsModel::links))
    , m_model(new ClinVarFindingsModel(m_list, this))
{
    auto* categories = new QWidget;
    // The boxes wrap onto a second line where the labels are long (German at the smallest window).
    auto* categoryRow = new kit::FlowLayout(categorySpacing, 4);
    categoryRow->setContentsMargins(0, 0, 0, 0);
    categories->setLayout(categoryRow);
    for (const ClinVarCategory category : filterableCategories()) {
        auto* box = new QCheckBox;
        box->setFont(kit::Theme::current().font(kit::TextStyle::caption));
        box->setChecked(m_filter.categories.contains(category));
        box->setObjectName(QStringLiteral("clinVarCategory-") + QString::number(ClinVarCategories::rawValue(category)));
        connect(box, &QCheckBox::toggled, this, [this, category](bool on) {
            if (on)
                m_filter.categories.insert(category);
            else
                m_filter.categories.erase(category);
            refilter();
        });
        m_boxes[category] = box;
        categoryRow->addWidget(box);
    }

    for (int stars = 0; stars <= 4; ++stars)
        m_stars->addItem(starText(stars), stars);
    m_stars->setCurrentIndex(m_filter.minStars);
    m_stars->setFixedWidth(starsPickerWidth);
    connect(m_stars, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_filter.minStars = index;
        refilter();
    });
    auto* starsLabel = new kit::Label;
    starsLabel->setBuddy(m_stars);

    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(searchMaximumWidth);
    m_search->setObjectName(QStringLiteral("clinVarSearch"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.search = text;
        refilter();
    });
    m_count->secondary();

    m_table->setModel(m_model);
    m_table->setObjectName(QStringLiteral("clinVarTable"));
    setColumnWidths(m_table, columnWidths);
    const int lineHeight = QFontMetrics(kit::Theme::current().font(kit::TextStyle::body)).lineSpacing();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(conditionLines * lineHeight + 10);
    // The genotype and the position wrap onto a second line where the condition's title needs their room.
    stretchColumnKeepingTitle(
        m_table, ClinVarFindingsModel::condition, columnWidths,
        {ClinVarFindingsModel::genotype, ClinVarFindingsModel::position, ClinVarFindingsModel::links});

    m_hiddenText->wrap();
    m_hiddenText->setObjectName(QStringLiteral("clinVarHiddenText"));
    auto* showAllButton = kit::translatedButton("med.showAll");
    showAllButton->setObjectName(QStringLiteral("clinVarShowAll"));
    connect(showAllButton, &QPushButton::clicked, this, &ClinVarFindingsView::showAll);
    m_hidden = kit::row({kit::grow(m_hiddenText), showAllButton}, 8);
    m_hidden->setObjectName(QStringLiteral("clinVarHidden"));

    setLayout(kit::vbox(
        {categories, kit::row({starsLabel, m_stars, kit::space(12), kit::grow(m_search), kit::stretch(), m_count}, 8),
         m_hidden, kit::grow(m_table)},
        8));
    kit::onLanguageChanged(this, [this, starsLabel] {
        starsLabel->setText(t("med.minStars"));
        m_stars->setAccessibleName(t("med.minStars"));
        m_search->setPlaceholderText(t("med.search"));
        // The prompt stays whole: the field takes its width from the prompt, up to its widest.
        m_search->setMinimumWidth(
            std::min(searchMaximumWidth, m_search->fontMetrics().horizontalAdvance(t("med.search")) + 48));
        m_search->setAccessibleName(t("med.search"));
        m_table->setAccessibleName(t("med.title"));
        retranslate();
    });
    refilter();
}

void ClinVarFindingsView::retranslate()
{
    for (const auto& [category, box] : m_boxes)
        kit::setLiteralText(box, t(categoryKey(category)) + QStringLiteral(" (")
                                     + groupedNumber(std::int64_t(m_list.count(category))) + QLatin1Char(')'));
    m_model->retranslate();
    showCount();
    // The category is what the row is about: its column fits the longest label rather than eliding it.
    QFont bold = kit::Theme::current().font(kit::TextStyle::body);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const ClinVarCategory category : ClinVarCategories::all)
        widest = std::max(widest, metrics.horizontalAdvance(t(categoryKey(category))));
    const int padding = 2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 12;
    m_table->setColumnWidth(ClinVarFindingsModel::category,
                            std::max(m_table->columnWidth(ClinVarFindingsModel::category), widest + padding));
}

void ClinVarFindingsView::refilter()
{
    m_model->setRows(m_list.shown(m_filter));
    showCount();
}

void ClinVarFindingsView::showCount()
{
    m_count->setText(countText());
    const auto total = qint64(m_list.findings().size());
    m_hidden->setVisible(m_model->rows().empty() && total > 0);
    m_hiddenText->setText(formatText(t("med.filtersHideAll"), {total}));
}

void ClinVarFindingsView::showAll()
{
    m_filter.categories = {ClinVarCategories::all.begin(), ClinVarCategories::all.end()};
    m_filter.minStars = 0;
    m_filter.search.clear();
    for (const auto& [category, box] : m_boxes) {
        const QSignalBlocker quiet(box);
        box->setChecked(true);
    }
    {
        const QSignalBlocker quiet(m_stars);
        m_stars->setCurrentIndex(0);
    }
    {
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    refilter();
}

QString ClinVarFindingsView::countText() const
{
    return formatText(t("med.shown"), {qint64(m_model->rows().size()), qint64(m_list.findings().size())});
}

} // namespace sorvid
