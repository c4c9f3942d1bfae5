#include "views/multicomparison/PhasingView.h"

#include "engine/content/Localization.h"
#include "engine/multicomparison/MultiExport.h"
#include "views/comparison/ExportMenu.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Controls.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/multicomparison/PhasingResultsPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHideEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

namespace sorvid {

using namespace kit;

namespace {

constexpr int outerMargin = 20;
constexpr int sectionSpacing = 14;
constexpr int columnWidth = 340;
constexpr int progressBarWidth = 140;
const QString noChoice = QStringLiteral("\u2014");

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

std::optional<std::filesystem::path> pathOf(const QVariant& data)
{
    const QString text = data.toString();
    if (text.isEmpty())
        return std::nullopt;
    return std::filesystem::path(text.toStdString());
}

constexpr int matchTextWidth = 290; ///< the column less the scroll bar and the box

/// A picker under its title, so that the picker has the column's width for the long names of raw-data
/// files.
QWidget* titledPicker(std::string_view key, QComboBox* picker)
{
    auto* title = translated(key, TextStyle::body);
    onLanguageChanged(title, [picker, k = std::string(key)] { picker->setAccessibleName(t(k)); });
    return column({title, picker}, 4);
}

} // namespace

PhasingView::PhasingView(std::vector<DNAFileSummary> files, PhasingModel::Engine engine, QWidget* parent)
    : QWidget(parent)
    , m_candidates(SelectionRules::candidates(files))
    , m_model(std::make_unique<PhasingModel>(std::move(engine)))
{
    setObjectName(QStringLiteral("phasingView"));
    auto* icon = new QLabel;
    const auto refreshIcon = [icon] {
        const int size = QFontMetrics(Theme::current().font(TextStyle::title2)).height();
        icon->setPixmap(iconPixmap(QStringLiteral("arrow.triangle.branch"), Theme::current().text(), size,
                                   icon->devicePixelRatioF()));
    };
    refreshIcon();
    connect(&Theme::current(), &Theme::changed, icon, refreshIcon);
    auto* title = translated("phase.title", TextStyle::title2);
    title->bold();
    m_exportSlot = hbox({}, 0);
    auto* close = translatedButton("close");
    close->setObjectName(QStringLiteral("phaseClose"));
    setCancelAction(close);
    connect(close, &QPushButton::clicked, this, [this] {
        m_model->cancel();
        closeWindow(this);
    });
    auto* explanation = translated("phase.explain", TextStyle::callout);
    explanation->secondary()->wrap();

    m_results = new PhasingResultsPane(*m_model);
    QWidget* left = selectionColumn();
    left->setFixedWidth(columnWidth);
    auto* body = row({left, grow(m_results)}, 18);

    setLayout(vbox({row({icon, title, stretch(), m_exportSlot, close}, 8), explanation, grow(body)}, sectionSpacing,
                   margins(outerMargin)));
    setMinimumSize(980, 620);
    connect(m_model.get(), &PhasingModel::changed, this, [this] {
        showExports();
        refresh();
    });
    fillPickers();
    onLanguageChanged(this, [this] { refresh(); });
}

PhasingView::~PhasingView()
{
    m_model->cancel();
    // The child widgets read the model (table models, texts) until they are gone; they would otherwise
    // outlive it, since members are destroyed before QWidget deletes its children.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QWidget* PhasingView::selectionColumn()
{
    m_childPicker = new MiddleElidedComboBox;
    m_childPicker->setObjectName(QStringLiteral("phaseChild"));
    m_parentPicker = new MiddleElidedComboBox;
    m_parentPicker->setObjectName(QStringLiteral("phaseParent"));
    for (QComboBox* box : {m_childPicker, m_parentPicker})
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_childPicker, &QComboBox::activated, this,
            [this](int index) { setChild(pathOf(m_childPicker->itemData(index))); });
    connect(m_parentPicker, &QComboBox::activated, this,
            [this](int index) { setParent(pathOf(m_parentPicker->itemData(index))); });

    auto* heading = translated("phase.matches", TextStyle::headline);
    auto* list = new QWidget;
    m_matchList = vbox({}, 4, QMargins(0, 0, 8, 0));
    list->setLayout(m_matchList);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("phaseMatchList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes from box to box and the list scrolls to each; the frameless list itself shows no focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(list);

    m_start = translatedButton("phase.start", {}, ButtonKind::prominent);
    m_start->setObjectName(QStringLiteral("phaseStart"));
    setDefaultAction(m_start);
    connect(m_start, &QPushButton::clicked, this, &PhasingView::start);
    m_bar = new QProgressBar;
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(progressBarWidth);

    auto* pickers =
        column({titledPicker("phase.child", m_childPicker), titledPicker("phase.parent", m_parentPicker)}, 8);
    // The match list takes the height the column has, so that a family's files show without scrolling.
    return column({pickers, heading, grow(scroll), row({m_start, m_bar, stretch()}, 10)}, 8);
}

void PhasingView::setChild(const std::optional<std::filesystem::path>& id)
{
    m_child = id;
    fillPickers();
    refresh();
}

void PhasingView::setParent(const std::optional<std::filesystem::path>& id)
{
    m_parent = id;
    fillPickers();
    refresh();
}

void PhasingView::setMatch(const std::filesystem::path& id, bool on)
{
    if (on)
        m_matches.insert(id);
    else
        m_matches.erase(id);
    // A click has set the box already; a call from elsewhere sets it here.
    for (QCheckBox* box : matchBoxes())
        if (box->property("file").toString() == pathText(id) && box->isChecked() != on) {
            const QSignalBlocker block(box);
            box->setChecked(on);
        }
}

void PhasingView::start()
{
    const auto child = SelectionRules::participant(m_candidates, m_child);
    const auto parent = SelectionRules::participant(m_candidates, m_parent);
    if (!child || !parent || m_model->progress())
        return;
    m_model->start(*child, *parent, SelectionRules::matchParticipants(m_candidates, m_matches, m_child, m_parent));
}

std::vector<QCheckBox*> PhasingView::matchBoxes() const
{
    std::vector<QCheckBox*> boxes;
    for (int i = 0; i < m_matchList->count(); ++i)
        if (auto* box = qobject_cast<QCheckBox*>(m_matchList->itemAt(i)->widget()))
            boxes.push_back(box);
    return boxes;
}

void PhasingView::fillPickers()
{
    const auto fill = [](QComboBox* box, const std::vector<DNAFileSummary>& files,
                         const std::optional<std::filesystem::path>& current) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItem(noChoice, QString());
        for (const DNAFileSummary& file : files)
            box->addItem(SelectionRules::label(file), pathText(file.id));
        // A chosen file the list no longer offers shows no entry.
        box->setCurrentIndex(current ? box->findData(pathText(*current)) : 0);
        // A long file name does not fit the picker; its tool tip names the whole choice.
        setPlainToolTip(box, box->currentIndex() > 0 ? box->currentText() : QString());
    };
    fill(m_childPicker, m_candidates, m_child);
    fill(m_parentPicker, SelectionRules::parentList(m_candidates, m_child), m_parent);

    clearLayout(m_matchList);
    for (const DNAFileSummary& file : SelectionRules::matchList(m_candidates, m_child, m_parent)) {
        auto* box = new QCheckBox;
        const QString label = SelectionRules::label(file);
        // Long file names are shortened in the middle; the whole label is the tool tip and the name.
        setLiteralText(box, box->fontMetrics().elidedText(label, Qt::ElideMiddle, matchTextWidth));
        box->setAccessibleName(label);
        setPlainToolTip(box, label);
        box->setProperty("file", pathText(file.id));
        box->setChecked(m_matches.count(file.id) > 0);
        connect(box, &QCheckBox::toggled, this, [this, id = file.id](bool on) { setMatch(id, on); });
        m_matchList->addWidget(box);
    }
    m_matchList->addStretch(1);
}

void PhasingView::refresh()
{
    const bool running = m_model->progress().has_value();
    m_start->setEnabled(m_child && m_parent && !running);
    m_bar->setVisible(running);
    if (running)
        m_bar->setValue(int(std::clamp(*m_model->progress(), 0.0, 1.0) * 1000));
}

void PhasingView::showExports()
{
    delete m_export;
    m_export = nullptr;
    if (const auto& result = m_model->result()) {
        m_export = new ExportMenu(
            {{"export.segments", QStringLiteral("Sorvid-Parental-Sides"), MultiExport::sidesTable(*result)}});
        m_export->setObjectName(QStringLiteral("phaseExport"));
        m_exportSlot->addWidget(m_export);
    }
}

void PhasingView::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        m_model->cancel();
    QWidget::hideEvent(event);
}

} // namespace sorvid
