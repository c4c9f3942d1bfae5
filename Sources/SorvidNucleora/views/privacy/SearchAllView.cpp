#include "views/privacy/SearchAllView.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/privacy/SearchIndexKeeper.h"
#include "state/privacy/SearchModel.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Browsing.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"
#include "views/privacy/SearchHitTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

namespace sorvid {

namespace {

constexpr int padding = 20;
constexpr int rowSpacing = 12;
constexpr int progressSteps = 1000;
constexpr int progressWidth = 220;
constexpr int barHeight = 8;
constexpr QSize smallestSize(760, 520);

QString languageCode()
{
    return rawValue(Localization::shared().language());
}

QPushButton* smallButton(std::string_view key, const QString& symbol = {})
{
    QPushButton* b = kit::translatedButton(key, symbol);
    kit::smallControl(b);
    return b;
}

} // namespace

SearchAllView::SearchAllView(SearchIndexKeeper& keeper, QWidget* parent)
    : SearchAllView(&keeper, nullptr, parent)
{
}

SearchAllView::SearchAllView(DNAFileAnalyzer& analyzer, SearchIndexStore& store, SearchEntryReader reader,
                             QWidget* parent)
    : SearchAllView(nullptr, std::make_unique<SearchIndexKeeper>(analyzer, store, std::move(reader)), parent)
{
}

SearchAllView::SearchAllView(SearchIndexKeeper* keeper, std::unique_ptr<SearchIndexKeeper> own, QWidget* parent)
    : QWidget(parent)
    , m_ownKeeper(std::move(own))
    , m_model(std::make_unique<SearchModel>(keeper ? *keeper : *m_ownKeeper))
    , m_hitTable(new SearchHitTable(this))
    , m_field(new kit::SearchBox("search.placeholder"))
    , m_go(kit::translatedButton("search.go", {}, kit::ButtonKind::prominent))
    , m_update(smallButton("search.update", QStringLiteral("arrow.clockwise")))
    , m_reset(smallButton("search.reset"))
    , m_cancel(smallButton("cancel"))
    , m_open(kit::translatedButton("search.openFile"))
    , m_bar(new QProgressBar)
    , m_stats((new kit::Label({}, kit::TextStyle::callout))->secondary())
    , m_indexing((new kit::Label({}, kit::TextStyle::callout))->secondary())
    , m_hitCount((new kit::Label({}, kit::TextStyle::callout))->bold())
    , m_noHits((new kit::Label({}, kit::TextStyle::body))->secondary()->wrap())
    , m_table(new kit::SortableTable)
    , m_pages(new QStackedWidget)
{
    const int titleSize = QFontMetrics(kit::Theme::current().font(kit::TextStyle::title2)).height();
    auto* icon = kit::symbolLabel(
        QStringLiteral("magnifyingglass"), [] { return kit::Theme::current().text(); }, titleSize);
    auto* title = kit::translated("search.title", kit::TextStyle::title2);
    title->bold();
    auto* close = kit::translatedButton("close");
    kit::setCancelAction(close);
    connect(close, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });

    m_field->setObjectName(QStringLiteral("searchField"));
    m_go->setObjectName(QStringLiteral("searchGo"));
    m_update->setObjectName(QStringLiteral("searchUpdate"));
    m_reset->setObjectName(QStringLiteral("searchReset"));
    m_cancel->setObjectName(QStringLiteral("searchCancel"));
    m_open->setObjectName(QStringLiteral("searchOpen"));
    m_stats->setObjectName(QStringLiteral("searchStats"));
    m_hitCount->setObjectName(QStringLiteral("searchHits"));
    m_noHits->setObjectName(QStringLiteral("searchNoHits"));
    m_bar->setRange(0, progressSteps);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(progressWidth);
    m_bar->setMaximumHeight(barHeight);
    m_progressRow = kit::flow({m_bar, m_indexing, m_cancel}, 8);

    m_rebuilt =
        kit::noticeRow(QStringLiteral("exclamationmark.triangle.fill"), kit::Tint::orange, {}, kit::TextStyle::callout);
    m_rebuilt->setObjectName(QStringLiteral("searchRebuilt"));
    m_unreadable = kit::warningRow({}, kit::TextStyle::callout);
    m_unreadable->setObjectName(QStringLiteral("searchUnreadable"));
    m_failure = kit::warningRow({}, kit::TextStyle::callout);
    m_failure->setObjectName(QStringLiteral("searchFailure"));

    m_table->setObjectName(QStringLiteral("searchTable"));
    m_table->setSourceModel(m_hitTable);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->setColumnWidth(SearchHitTable::person, 150);
    m_table->setColumnWidth(SearchHitTable::marker, 150);
    m_table->setColumnWidth(SearchHitTable::place, 140);
    m_table->setColumnWidth(SearchHitTable::value, 100);

    auto* explain = new kit::ExplainBox({});
    kit::onLanguageChanged(explain, [explain] { explain->setText(t("search.explain")); });
    m_emptyPage = kit::column({explain, kit::stretch()}, 0);
    m_hitsPage = kit::column({kit::row({m_hitCount, kit::stretch(), m_open}, 8), kit::grow(m_table)}, 8);
    m_noHitsPage = kit::column({m_noHits, kit::stretch()}, 0);
    m_pages->addWidget(m_emptyPage);
    m_pages->addWidget(m_hitsPage);
    m_pages->addWidget(m_noHitsPage);

    setLayout(kit::vbox({kit::row({icon, title, kit::stretch(), close}, 8), kit::row({kit::grow(m_field), m_go}, 8),
                         // While the index is rebuilt its progress stands below its figures.
                         kit::row({kit::grow(kit::column({m_stats, m_progressRow}, 6)), m_update, m_reset}, 8),
                         m_rebuilt, m_unreadable, m_failure, kit::grow(m_pages)},
                        rowSpacing, kit::margins(padding)));
    setMinimumSize(smallestSize);

    const auto runSearch = [this] { m_model->search(m_field->text()); };
    connect(m_go, &QPushButton::clicked, this, runSearch);
    connect(m_field, &kit::SearchBox::submitted, this, runSearch);
    connect(m_update, &QPushButton::clicked, this, [this] { m_model->updateIndex(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { m_model->deleteIndex(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model->cancelUpdate(); });
    connect(m_open, &QPushButton::clicked, this, &SearchAllView::openSelected);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &SearchAllView::openSelected);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SearchAllView::refresh);
    connect(m_model.get(), &SearchModel::changed, this, &SearchAllView::refresh);
    kit::onLanguageChanged(this, [this] {
        m_bar->setAccessibleName(t("search.indexing"));
        m_field->field()->setAccessibleName(t("search.title"));
        // The examples of the placeholder are cut off in a narrow window; the tooltip keeps them whole.
        m_field->field()->setToolTip(kit::plainToolTipText(t("search.placeholder")));
        // The two index buttons stand side by side at one height, with and without a symbol.
        m_reset->setMinimumHeight(m_update->sizeHint().height());
        refresh();
    });
    refresh();
}

SearchAllView::~SearchAllView() = default;

void SearchAllView::refresh()
{
    const SearchModel& model = *m_model;
    const QString language = languageCode();

    const bool indexing = model.isIndexing();
    m_progressRow->setVisible(indexing);
    m_stats->setVisible(!indexing && model.stats());
    if (model.stats())
        m_stats->setText(formatText(t("search.stats"), {groupedNumber(model.stats()->files, language),
                                                        groupedNumber(model.stats()->entries, language)}));
    m_bar->setValue(int(model.progress() * progressSteps));
    m_indexing->setText(t("search.indexing") + QStringLiteral("  ") + QString::number(int(model.progress() * 100))
                        + QStringLiteral(" %"));
    m_update->setEnabled(!indexing);

    kit::rowLabel(m_rebuilt)->setText(t("search.rebuilt"));
    m_rebuilt->setVisible(model.wasRebuilt());
    QStringList unreadable;
    for (const QString& name : model.unreadable())
        unreadable << name;
    kit::rowLabel(m_unreadable)->setText(formatText(t("search.unreadable"), {unreadable.join(QStringLiteral(", "))}));
    m_unreadable->setVisible(!unreadable.isEmpty());
    kit::rowLabel(m_failure)->setText(localizedFailure(model.failure().value_or(QString())));
    m_failure->setVisible(model.failure().has_value());

    if (!model.query()) {
        m_pages->setCurrentWidget(m_emptyPage);
    } else if (model.hits().empty()) {
        m_noHits->setText(formatText(t("search.noHits"), {*model.query()}));
        m_pages->setCurrentWidget(m_noHitsPage);
    } else {
        m_pages->setCurrentWidget(m_hitsPage);
    }
    if (m_shownHits != model.hitsRevision()) {
        m_shownHits = model.hitsRevision();
        m_hitTable->setHits(model.hits());
    }
    m_hitCount->setText(formatText(tCounted("search.hits", double(model.hits().size())),
                                   {groupedNumber(std::int64_t(model.hits().size()), language)}));
    m_open->setEnabled(m_table->selectionModel()->hasSelection());
}

void SearchAllView::openSelected()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int source = m_table->sourceRow(rows.front());
    if (source < 0)
        return;
    m_model->open(m_hitTable->hit(source));
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window) && window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
}

} // namespace sorvid
