#include "views/multicomparison/MultiComparisonView.h"

#include "engine/content/Localization.h"
#include "engine/multicomparison/MultiExport.h"
#include "platform/text/Format.h"
#include "state/detail/DetailRules.h"
#include "views/comparison/ExportMenu.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"
#include "views/multicomparison/MultiResultsPane.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHideEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>

#include <algorithm>

namespace sorvid {

using namespace kit;

namespace {

constexpr int outerMargin = 20;
constexpr int sectionSpacing = 14;
constexpr int rowPadding = 10;
constexpr int rowRadius = 8;
constexpr int leftMinimum = 270;
constexpr int leftIdeal = 300;
constexpr int leftMaximum = 370;
constexpr int rightMinimum = 610;
constexpr int paneGap = 12;
constexpr int progressBarMaximum = 220;
constexpr std::size_t maximumPeople = 12;

/// The title of the window with its symbol.
QWidget* titleRow(std::string_view key, const QString& symbol)
{
    auto* icon = new QLabel;
    const auto refreshIcon = [icon, symbol] {
        const int size = QFontMetrics(Theme::current().font(TextStyle::title2)).height();
        icon->setPixmap(iconPixmap(symbol, Theme::current().text(), size, icon->devicePixelRatioF()));
    };
    refreshIcon();
    QObject::connect(&Theme::current(), &Theme::changed, icon, refreshIcon);
    auto* title = translated(key, TextStyle::title2);
    title->bold();
    return row({icon, title}, 8);
}

} // namespace

/// The controls of one candidate in the selection list.
struct MultiComparisonView::FileRow {
    DNAFileSummary file;
    RoundedPanel* panel = nullptr;
    QCheckBox* box = nullptr;
    QWidget* buildRow = nullptr;
    QComboBox* picker = nullptr;
    QWidget* cutOff = nullptr; ///< the warning of a file that ends in a record cut short
    bool ticked = false;
};

MultiComparisonView::MultiComparisonView(std::vector<DNAFileSummary> files, MultiComparisonModel::Engine engine,
                                         QWidget* parent)
    : QWidget(parent)
    , m_candidates(SelectionRules::candidates(files))
    , m_model(std::make_unique<MultiComparisonModel>(std::move(engine)))
{
    setObjectName(QStringLiteral("multiComparisonView"));
    m_exportSlot = hbox({}, 0);
    auto* close = translatedButton("close");
    close->setObjectName(QStringLiteral("multiClose"));
    setCancelAction(close);
    connect(close, &QPushButton::clicked, this, [this] {
        m_model->cancel();
        closeWindow(this);
    });

    auto* explanation = translated("multi.explanation", TextStyle::callout);
    explanation->secondary()->wrap();

    m_results = new MultiResultsPane(*m_model);
    QWidget* left = selectionPane();
    left->setMinimumWidth(leftMinimum);
    left->setMaximumWidth(leftMaximum);
    m_results->setMinimumWidth(rightMinimum);
    auto* split = new QSplitter(Qt::Horizontal);
    split->setChildrenCollapsible(false);
    split->addWidget(column({left}, 0, QMargins(0, 0, paneGap, 0)));
    split->addWidget(column({m_results}, 0, QMargins(paneGap, 0, 0, 0)));
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({leftIdeal + paneGap, 900});

    setLayout(vbox(
        {row({titleRow("multi.title", QStringLiteral("person.3.sequence.fill")), stretch(), m_exportSlot, close}, 8),
         explanation, grow(split), footer()},
        sectionSpacing, margins(outerMargin)));
    setMinimumSize(1040, 700);

    connect(m_model.get(), &MultiComparisonModel::changed, this, [this] {
        showExports();
        refresh();
    });
    onLanguageChanged(this, [this] { refresh(); });
}

MultiComparisonView::~MultiComparisonView()
{
    m_model->cancel();
    // The child widgets read the model (table models, texts) until they are gone; they would otherwise
    // outlive it, since members are destroyed before QWidget deletes its children.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QWidget* MultiComparisonView::selectionPane()
{
    auto* heading = translated("multi.people", TextStyle::headline);
    auto* hint = translated("multi.selectionHint", TextStyle::caption);
    hint->secondary()->wrap();
    auto* empty = translated("multi.emptyFiles", TextStyle::body);
    empty->secondary()->wrap();
    empty->setObjectName(QStringLiteral("multiEmptyFiles"));
    empty->setVisible(m_candidates.empty());

    auto* list = new QWidget;
    auto* listLayout = vbox({}, 12, QMargins(0, 0, 10, 0));
    list->setLayout(listLayout);
    for (const DNAFileSummary& file : m_candidates) {
        auto row = std::make_unique<FileRow>();
        row->file = file;
        FileRow* r = row.get();
        row->box = new QCheckBox;
        const bool hasOwner = !file.owner.isEmpty();
        setLiteralText(row->box, hasOwner ? file.owner : file.name);
        QFont font = Theme::current().font(TextStyle::body);
        font.setWeight(QFont::Medium);
        row->box->setFont(font);
        connect(row->box, &QCheckBox::clicked, this, [this, r](bool on) { setTicked(r->file.id, on); });
        Label* second = nullptr;
        if (hasOwner) {
            // File names rarely have blanks to wrap at; a long one is shortened in the middle.
            second = (new Label(file.name, TextStyle::caption))->secondary()->elide(Qt::ElideMiddle);
            setPlainToolTip(second, file.name);
            second->setContentsMargins(24, 0, 0, 0);
        }
        row->picker = new QComboBox;
        row->picker->setFont(Theme::current().font(TextStyle::caption));
        row->picker->addItem(QString(), QString());
        row->picker->addItem(buildLabel(GenomeBuild::grch37), rawValue(GenomeBuild::grch37));
        row->picker->addItem(buildLabel(GenomeBuild::grch38), rawValue(GenomeBuild::grch38));
        connect(row->picker, &QComboBox::activated, this, [this, r](int index) {
            chooseBuild(r->file.id, genomeBuildFromRaw(r->picker->itemData(index).toString()));
        });
        auto* pickerTitle = translated("multi.build", TextStyle::caption);
        row->buildRow = kit::row({pickerTitle, row->picker, stretch()}, 6, QMargins(24, 0, 0, 0));
        // The picker's line keeps its room while it is hidden: ticking a person must not move the cards
        // below it away from the pointer.
        QSizePolicy keepRoom = row->buildRow->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        row->buildRow->setSizePolicy(keepRoom);
        row->panel = new RoundedPanel;
        row->panel->setRadius(rowRadius);
        row->panel->setFill([r] {
            QColor fill = r->ticked ? Theme::current().accent() : Theme::current().secondaryText();
            fill.setAlphaF(r->ticked ? 0.08f : 0.04f);
            return fill;
        });
        auto* content = vbox({row->box}, 5, margins(rowPadding));
        if (second)
            content->addWidget(second);
        if (file.seemsCutOff) {
            row->cutOff = warningRow(t("warning.fileCutOff"), TextStyle::caption);
            row->cutOff->setObjectName(QStringLiteral("fileCutOff"));
            row->cutOff->setContentsMargins(24, 0, 0, 0);
            content->addWidget(row->cutOff);
        }
        content->addWidget(row->buildRow);
        row->panel->setLayout(content);
        listLayout->addWidget(row->panel);
        m_rows.push_back(std::move(row));
    }
    listLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("multiFileList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes from box to box and the list scrolls to each; the frameless list itself shows no focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(list);
    scroll->setVisible(!m_candidates.empty());
    // The list takes the pane's height; without files the texts stay at the top.
    auto* pane = column({heading, hint, empty, grow(scroll)}, 8);
    if (m_candidates.empty())
        static_cast<QBoxLayout*>(pane->layout())->addStretch(1);
    return pane;
}

QWidget* MultiComparisonView::footer()
{
    m_bar = new QProgressBar;
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setMaximumWidth(progressBarMaximum);
    m_progressLine = new Label({}, TextStyle::callout);
    m_progressLine->monospaced();
    m_cancel = translatedButton("cancel");
    m_cancel->setObjectName(QStringLiteral("multiCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model->cancel(); });
    auto* running = row({grow(m_bar), m_progressLine, stretch(), m_cancel}, 12);

    m_counter = (new Label({}, TextStyle::body))->secondary();
    auto* referenceData = translatedButton("refdata.title", {}, ButtonKind::link);
    referenceData->setObjectName(QStringLiteral("multiReferenceData"));
    connect(referenceData, &QPushButton::clicked, this, [] { Windows::shared().referenceData(); });
    m_start = translatedButton("multi.start", {}, ButtonKind::prominent);
    m_start->setObjectName(QStringLiteral("multiStart"));
    setDefaultAction(m_start);
    connect(m_start, &QPushButton::clicked, this, &MultiComparisonView::start);
    auto* idle = row({m_counter, referenceData, stretch(), m_start}, 8);

    m_footer = new QStackedWidget;
    m_footer->addWidget(idle);
    m_footer->addWidget(running);
    m_footer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return m_footer;
}

void MultiComparisonView::setTicked(const std::filesystem::path& id, bool on)
{
    for (const auto& row : m_rows)
        if (row->file.id == id) {
            m_selected = SelectionRules::tick(m_selected, m_candidates, row->file, on);
            break;
        }
    changedSelection();
}

void MultiComparisonView::chooseBuild(const std::filesystem::path& id, std::optional<GenomeBuild> build)
{
    if (build)
        m_builds[id] = *build;
    else
        m_builds.erase(id); // back to the provenance's build
    changedSelection();
}

void MultiComparisonView::changedSelection()
{
    // A result or an error belongs to the selection it was made of.
    m_model->cancel();
    m_model->clearOutcome();
    refresh();
}

void MultiComparisonView::start()
{
    const auto chosen = SelectionRules::chosen(m_candidates, m_selected);
    if (!SelectionRules::ready(chosen, m_builds))
        return;
    m_results->clearSelectedPair();
    m_model->start(SelectionRules::participants(chosen, m_builds));
}

QCheckBox* MultiComparisonView::checkBox(const std::filesystem::path& id) const
{
    for (const auto& row : m_rows)
        if (row->file.id == id)
            return row->box;
    return nullptr;
}

QComboBox* MultiComparisonView::buildPicker(const std::filesystem::path& id) const
{
    for (const auto& row : m_rows)
        if (row->file.id == id)
            return row->picker;
    return nullptr;
}

QString MultiComparisonView::statusLine() const
{
    return m_model->progress() ? m_progressLine->text() : m_counter->text();
}

void MultiComparisonView::refresh()
{
    const bool running = m_model->progress().has_value();
    const bool full = m_selected.size() >= maximumPeople;
    for (const auto& row : m_rows) {
        row->ticked = m_selected.count(row->file.id) > 0;
        row->box->setChecked(row->ticked);
        row->box->setEnabled(!running && (row->ticked || !full));
        row->buildRow->setVisible(row->ticked);
        row->picker->setEnabled(!running);
        row->picker->setItemText(0, t("multi.chooseBuild"));
        if (row->cutOff)
            rowLabel(row->cutOff)->setText(t("warning.fileCutOff"));
        const auto build = SelectionRules::build(row->file, m_builds);
        row->picker->setCurrentIndex(build ? (*build == GenomeBuild::grch37 ? 1 : 2) : 0);
        row->picker->setAccessibleName(t("multi.build"));
        row->panel->update();
    }
    const auto chosen = SelectionRules::chosen(m_candidates, m_selected);
    if (const auto& progress = m_model->progress()) {
        m_bar->setValue(int(std::clamp(progress->fraction, 0.0, 1.0) * 1000));
        m_progressLine->setText(DetailRules::percentText(progress->fraction) + QStringLiteral(" \u00B7 ")
                                + t(progress->key) + QLatin1Char(' ') + progress->detail);
        m_footer->setCurrentIndex(1);
    } else {
        m_counter->setText(formatText(QStringLiteral("%lld / %lld \u00B7 GRCh37"),
                                      {FormatArg(long(chosen.size())), FormatArg(long(maximumPeople))}));
        m_footer->setCurrentIndex(0);
    }
    m_start->setEnabled(SelectionRules::ready(chosen, m_builds));
}

void MultiComparisonView::showExports()
{
    // The tables of the result shown; none without a result.
    delete m_export;
    m_export = nullptr;
    const auto& result = m_model->result();
    if (!result)
        return;
    m_export = new ExportMenu(
        {{"export.summary", QStringLiteral("Sorvid-Multi-Comparisons"), MultiExport::summaryTable(*result)},
         {"export.segments", QStringLiteral("Sorvid-Multi-Segments"), MultiExport::segmentTable(*result)},
         {"multi.triangulation", QStringLiteral("Sorvid-Triangulation"), MultiExport::triangulationTable(*result)}});
    m_export->setObjectName(QStringLiteral("multiExport"));
    m_exportSlot->addWidget(m_export);
}

void MultiComparisonView::hideEvent(QHideEvent* event)
{
    // Whatever closes the window ends its run.
    if (!event->spontaneous())
        m_model->cancel();
    QWidget::hideEvent(event);
}

} // namespace sorvid
