#include "views/bigy/MatchListView.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/haplogroups/SNPClock.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/tasks/Cancellation.h"
#include "platform/text/Format.h"
#include "state/bigy/MatchListRules.h"
#include "state/bigy/MatchNotesStore.h"
#include "views/content/GlossaryViews.h"
#include "views/kit/Controls.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {
constexpr int filterWidth = 260;
/// Wide enough for the placeholder in each language, so that the hint is not cut.
constexpr int filterMinimumWidth = 220;
constexpr int sortWidth = 240;
constexpr int tableHeight = 260;
// The least room the stretching columns keep before a narrow table leaves other columns out.
constexpr int nameRoom = 140;
constexpr int ancestorRoom = 100;
constexpr int haplogroupWidth = 150;

/// The width of a column that does not stretch: a figure column holds five digits.
int columnWidth(MatchTableModel::Column column)
{
    if (column == MatchTableModel::haplogroup)
        return haplogroupWidth;
    const int digit = QFontMetrics(Theme::current().monospaced(TextStyle::body)).horizontalAdvance(QLatin1Char('0'));
    const int points = column == MatchTableModel::y111 ? 44 : column == MatchTableModel::snps ? 60 : 40;
    return std::max(points, 5 * digit) + 16;
}
constexpr int tileColumnWidth = 180;
constexpr int noteHeight = 70;

struct SortChoice {
    const char* text; ///< a translation key, or a fixed text when fixed is set
    bool fixed;
    const char* key;
};
constexpr SortChoice sortChoices[] = {
    {"Y-111", true, "y111_genetic_distance"},
    {"Y-67", true, "y67_genetic_distance"},
    {"Y-37", true, "y37_genetic_distance"},
    {"matches.sort.snps", false, MatchRows::sortBySNPs},
    {"matches.sort.date", false, MatchRows::sortByDate},
    {"matches.sort.name", false, MatchRows::sortByName},
};

QStringList toList(const std::vector<QString>& cells)
{
    return QStringList(cells.begin(), cells.end());
}
} // namespace

// ---- MatchTableModel ---------------------------------------------------------------------------------

MatchTableModel::MatchTableModel(std::shared_ptr<const std::vector<MatchRow>> rows,
                                 std::function<bool(const MatchRow&)> hasNote, QObject* parent)
    : QAbstractTableModel(parent)
    , m_rows(std::move(rows))
    , m_hasNote(std::move(hasNote))
{
}

void MatchTableModel::setVisible(std::vector<std::ptrdiff_t> visible)
{
    beginResetModel();
    m_visible = std::move(visible);
    endResetModel();
}

void MatchTableModel::notesChanged()
{
    if (!m_visible.empty())
        Q_EMIT dataChanged(index(0, name), index(rowCount() - 1, name), {Qt::DecorationRole});
}

int MatchTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

int MatchTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant MatchTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MatchRow& row = (*m_rows)[std::size_t(m_visible[std::size_t(index.row())])];
    const int column = index.column();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (column) {
        case name: return row.displayName();
        case haplogroup: return row.value({"haplogroup"});
        case y37: return row.value({"y37_genetic_distance"});
        case y67: return row.value({"y67_genetic_distance"});
        case y111: return row.value({"y111_genetic_distance"});
        // A list without a column of differences says nothing about them: no count rather than 0.
        case snps:
            return row.listsNonMatching() ? QString::number(row.nonMatchingSNPs().size()) : QStringLiteral("\u2013");
        case ancestor: return row.value({"paternal_ancestor", "earliest_known_ancestor"});
        default: return {};
        }
    }
    if (role == Qt::DecorationRole && column == name && m_hasNote && m_hasNote(row))
        return icon(QStringLiteral("note.text"), Theme::current().tint(Tint::yellow));
    if (role == Qt::FontRole) {
        if (column == name) {
            QFont font = Theme::current().font(TextStyle::body);
            font.setBold(true);
            return font;
        }
        if (column == haplogroup)
            return Theme::current().monospaced(TextStyle::callout);
        if (column >= y37 && column <= snps)
            return Theme::current().monospaced(TextStyle::body);
    }
    if (role == Qt::TextAlignmentRole && column >= y37 && column <= snps)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant MatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case name: return t("matches.col.name");
    case haplogroup: return t("matches.col.haplogroup");
    case y37: return QStringLiteral("Y-37");
    case y67: return QStringLiteral("Y-67");
    case y111: return QStringLiteral("Y-111");
    case snps: return t("matches.col.snps");
    case ancestor: return t("matches.col.ancestor");
    default: return {};
    }
}

// ---- MatchListView -----------------------------------------------------------------------------------

MatchListView::MatchListView(const DNAFileSummary& file, const GenericTableContent& table,
                             std::vector<DNAFileSummary> folderFiles, MatchNotesStore& notes, QWidget* parent)
    : CardBox({}, QStringLiteral("person.3.fill"), Tint::orange, nullptr, parent)
    , m_file(file)
    , m_folderFiles(std::move(folderFiles))
    , m_notes(notes)
    , m_headers(toList(table.headers))
    , m_filter(new QLineEdit)
    , m_sort(new QComboBox)
    , m_tally(new QWidget)
    , m_table(new SortableTable)
    , m_detailsSlot(vbox({}, 0))
    , m_privacy((new Label({}, TextStyle::caption))->secondary()->wrap())
{
    std::vector<QStringList> cells;
    cells.reserve(table.rows.size());
    for (const std::vector<QString>& row : table.rows)
        cells.push_back(toList(row));
    m_rows = std::make_shared<const std::vector<MatchRow>>(MatchRows::rows(m_headers, cells));
    // Notes an earlier version kept on these matches take today's keys, unless another list may own them.
    QStringList matches;
    for (const MatchRow& row : *m_rows)
        matches.append(row.displayName());
    QStringList kits;
    for (const DNAFileSummary& other : m_folderFiles)
        kits.append(MatchRows::noteKit(other));
    m_notes.adoptEarlierNotes(MatchRows::noteKit(m_file), matches, kits);

    m_filter->setObjectName(QStringLiteral("matchFilter"));
    m_filter->setMaximumWidth(filterWidth);
    m_filter->setMinimumWidth(filterMinimumWidth);
    m_filter->setClearButtonEnabled(true);
    m_sort->setObjectName(QStringLiteral("matchSort"));
    m_sort->setMaximumWidth(sortWidth);
    for (const SortChoice& choice : sortChoices)
        m_sort->addItem(QString(), QString::fromLatin1(choice.key));
    auto* glossary = new GlossaryButton(QStringLiteral("geneticdistance"));

    // The tally counts every row, whatever the filter.
    const auto tally = MatchRows::haplogroupTally(*m_rows);
    m_tally->setObjectName(QStringLiteral("tally"));
    if (!tally.empty()) {
        auto* flow = new FlowLayout(6, 6, m_tally);
        flow->setContentsMargins(0, 0, 0, 0);
        auto* label = (new Label({}, TextStyle::caption))->bold()->secondary();
        onLanguageChanged(label, [label] { label->setText(t("matches.haplogroups")); });
        flow->addWidget(label);
        for (const auto& [haplogroup, count] : tally)
            flow->addWidget(
                new TagChip(haplogroup + QStringLiteral(" \u00B7 ") + QString::number(count), Tint::orange));
    }
    m_tally->setVisible(!tally.empty());

    m_model = new MatchTableModel(
        m_rows, [this](const MatchRow& row) { return !noteOf(row).isEmpty(); }, this);
    m_table->setSourceModel(m_model);
    m_table->setSortingEnabled(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setFixedHeight(tableHeight);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(MatchTableModel::name, QHeaderView::Stretch);
    header->setSectionResizeMode(MatchTableModel::ancestor, QHeaderView::Stretch);
    for (const auto column : {MatchTableModel::y37, MatchTableModel::y67, MatchTableModel::y111, MatchTableModel::snps,
                              MatchTableModel::haplogroup})
        m_table->setColumnWidth(column, columnWidth(column));
    m_table->verticalHeader()->hide();
    m_table->installEventFilter(this);

    // In a narrow column the sort menu and the glossary button go below the filter.
    auto* controls = new QWidget;
    auto* flow = new FlowLayout(10, 8, controls);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(m_filter);
    flow->addWidget(m_sort);
    flow->addWidget(glossary);
    setContent(column({controls, m_tally, m_table, m_detailsSlot, m_privacy}, 10));

    connect(m_filter, &QLineEdit::textChanged, this, [this] { refilter(); });
    connect(m_sort, &QComboBox::currentIndexChanged, this, [this] { refilter(); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionFromTable(); });
    connect(&m_notes, &MatchNotesStore::changed, this, [this] {
        m_model->notesChanged();
        if (m_notesError) {
            m_notesError->setText(localizedFailure(m_notes.error().value_or(QString())));
            m_notesErrorRow->setVisible(m_notes.error().has_value());
        }
    });
    onLanguageChanged(this, [this] { retranslate(); });
    refilter();
}

std::vector<MatchTableModel::Column> MatchListView::leftOut(int room, int haplogroupWidth, int y37Width, int y67Width,
                                                            int y111Width, int snpsWidth)
{
    using C = MatchTableModel::Column;
    const std::pair<C, int> order[] = {{C::y37, y37Width},
                                       {C::y67, y67Width},
                                       {C::y111, y111Width},
                                       {C::ancestor, ancestorRoom},
                                       {C::snps, snpsWidth}};
    int need = nameRoom + haplogroupWidth;
    for (const auto& [column, width] : order)
        need += width;
    std::vector<C> out;
    for (const auto& [column, width] : order) {
        if (need <= room)
            break;
        out.push_back(column);
        need -= width;
    }
    return out;
}

bool MatchListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::Resize)
        fitColumns();
    return CardBox::eventFilter(watched, event);
}

void MatchListView::fitColumns()
{
    const int scrollBar = m_table->verticalScrollBar()->isVisible() ? m_table->verticalScrollBar()->width() : 0;
    const int room = m_table->maximumViewportSize().width() - scrollBar;
    using C = MatchTableModel::Column;
    const auto left = leftOut(room, columnWidth(C::haplogroup), columnWidth(C::y37), columnWidth(C::y67),
                              columnWidth(C::y111), columnWidth(C::snps));
    for (const C column : {C::y37, C::y67, C::y111, C::ancestor, C::snps})
        m_table->setColumnHidden(column, std::find(left.begin(), left.end(), column) != left.end());
    // Without the ancestor, the names take the room that is left, not a figure column at the end.
    m_table->horizontalHeader()->setStretchLastSection(!m_table->isColumnHidden(C::ancestor));
}

QString MatchListView::noteOf(const MatchRow& row) const
{
    return m_notes.note(MatchRows::noteKey(m_file, row));
}

void MatchListView::retranslate()
{
    setTitle(formatText(t("matches.title"), {std::int64_t(m_rows->size())}));
    m_filter->setPlaceholderText(t("matches.filter"));
    m_filter->setAccessibleName(t("matches.filter"));
    m_sort->setAccessibleName(t("matches.sort"));
    for (int i = 0; i < int(std::size(sortChoices)); ++i)
        m_sort->setItemText(i,
                            sortChoices[i].fixed ? QString::fromLatin1(sortChoices[i].text) : t(sortChoices[i].text));
    m_privacy->setText(t("matches.notesPrivacy"));
    Q_EMIT m_model->headerDataChanged(Qt::Horizontal, 0, MatchTableModel::columnCount_ - 1);
    showDetails();
}

QString MatchListView::sortKey() const
{
    return m_sort->currentData().toString();
}

void MatchListView::setFilter(const QString& filter)
{
    m_filter->setText(filter);
}

void MatchListView::setSortKey(const QString& key)
{
    const int index = m_sort->findData(key);
    if (index >= 0)
        m_sort->setCurrentIndex(index);
}

std::vector<std::ptrdiff_t> MatchListView::visibleIds() const
{
    return m_model->visible();
}

void MatchListView::refilter()
{
    const QString filter = m_filter->text();
    const QString key = sortKey();
    const std::shared_ptr<const std::vector<MatchRow>> rows = m_rows;
    // The notes as they are now, so that the work needs nothing of the store while it runs.
    const MatchNotesFile::Notes notes = m_notes.notes();
    const DNAFileSummary file = m_file;
    auto work = [rows, filter, key, notes, file] {
        const MatchRows::NoteLookup noteOf = [&](const MatchRow& row) {
            if (notes.empty())
                return QString();
            const auto found = notes.find(MatchRows::noteKey(file, row));
            return found == notes.end() ? QString() : found->second;
        };
        std::vector<std::ptrdiff_t> ids;
        for (std::size_t index : MatchRows::visibleIndices(*rows, filter, key, noteOf))
            ids.push_back((*rows)[index].id);
        return ids;
    };
    if (rows->size() <= backgroundRows) {
        m_filterTask.cancel();
        showVisible(work());
        return;
    }
    m_filterTask.start([work](const Progress&) { return work(); },
                       [this](const Outcome<std::vector<std::ptrdiff_t>>& outcome) {
                           if (outcome.ok())
                               showVisible(outcome.value());
                       });
}

void MatchListView::showVisible(std::vector<std::ptrdiff_t> ids)
{
    m_updatingSelection = true;
    m_model->setVisible(std::move(ids));
    // The selection follows the match, not the place: it stays on the same row id when it is still shown.
    if (m_selected) {
        const auto& visible = m_model->visible();
        const auto found = std::find(visible.begin(), visible.end(), *m_selected);
        if (found != visible.end())
            m_table->selectRow(int(found - visible.begin()));
    }
    m_updatingSelection = false;
}

void MatchListView::selectionFromTable()
{
    if (m_updatingSelection)
        return;
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return; // a row hidden by the filter keeps its details
    const int viewRow = m_table->sourceRow(rows.first());
    if (viewRow < 0 || std::size_t(viewRow) >= m_model->visible().size())
        return;
    const std::ptrdiff_t id = m_model->visible()[std::size_t(viewRow)];
    if (m_selected == id)
        return;
    m_selected = id;
    showDetails();
}

void MatchListView::select(std::optional<std::ptrdiff_t> id)
{
    if (!id) {
        m_selected.reset();
        m_table->clearSelection();
        showDetails();
        return;
    }
    const auto& visible = m_model->visible();
    const auto found = std::find(visible.begin(), visible.end(), *id);
    if (found != visible.end()) {
        m_table->selectRow(int(found - visible.begin()));
        if (m_selected == id)
            return;
    }
    m_selected = id;
    showDetails();
}

QString MatchListView::snpClockText() const
{
    return m_snpClock ? m_snpClock->text() : QString();
}

QString MatchListView::notesErrorText() const
{
    return m_notesErrorRow && !m_notesErrorRow->isHidden() ? m_notesError->text() : QString();
}

void MatchListView::showDetails()
{
    clearLayout(m_detailsSlot);
    m_details = nullptr;
    m_snpClock = nullptr;
    m_common = nullptr;
    m_noteEditor = nullptr;
    m_notesError = nullptr;
    m_notesErrorRow = nullptr;
    m_draftKey.reset();
    if (!m_selected || *m_selected < 0 || std::size_t(*m_selected) >= m_rows->size())
        return;
    const MatchRow& match = (*m_rows)[std::size_t(*m_selected)];

    auto* layout = vbox({}, 8, QMargins(0, 6, 0, 0));
    layout->addWidget((new Label(match.displayName(), TextStyle::title))->bold()->selectable()->wrap());

    std::vector<QWidget*> tiles;
    for (const QString& header : m_headers) {
        const auto cell = match.fields.find(header.toLower());
        if (cell != match.fields.end() && !cell->second.isEmpty()) {
            auto* tile = new StatTile(MatchListRules::tileLabel(header), cell->second);
            tile->fillRowHeight();
            tiles.push_back(tile);
        }
    }
    if (!tiles.empty()) {
        auto* grid = new AdaptiveGrid(tileColumnWidth, 8);
        grid->setObjectName(QStringLiteral("tiles"));
        grid->setWidgets(tiles);
        layout->addWidget(grid);
    }
    if (const auto line = MatchListRules::snpClockLine(match, m_callable, t("matches.snpClock"),
                                                       t("matches.snpClock.bed"), t("matches.snpClock.noBed"))) {
        m_snpClock = (new Label(*line, TextStyle::callout))->wrap()->selectable();
        layout->addWidget(m_snpClock);
    }
    if (m_tree && m_ownNode)
        if (const auto line = MatchListRules::commonBranchLine(*m_tree, *m_ownNode, match, t("matches.yfullCommon"))) {
            m_common = (new Label(*line, TextStyle::callout))->wrap()->selectable();
            layout->addWidget(m_common);
        }

    layout->addWidget((new Label(t("matches.notes"), TextStyle::subheadline))->bold());
    m_noteEditor = new QPlainTextEdit;
    m_noteEditor->setObjectName(QStringLiteral("note"));
    m_noteEditor->setAccessibleName(t("matches.notes"));
    m_noteEditor->setFont(Theme::current().font(TextStyle::body));
    m_noteEditor->setMinimumHeight(noteHeight);
    m_noteEditor->setFixedHeight(noteHeight + 20);
    m_noteEditor->setTabChangesFocus(true);
    const QString key = MatchRows::noteKey(m_file, match);
    // Loading the note is no edit: only what the user types is saved, and under this match's key alone.
    m_noteEditor->setPlainText(m_notes.note(key));
    m_draftKey = key;
    connect(m_noteEditor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_draftKey && m_noteEditor)
            m_notes.setNote(m_noteEditor->toPlainText(), *m_draftKey);
    });
    layout->addWidget(m_noteEditor);
    // A note that cannot be saved, or a notes file that could not be read, is said so beside the editor.
    auto* errorRow = warningRow(localizedFailure(m_notes.error().value_or(QString())), TextStyle::caption);
    m_notesErrorRow = errorRow;
    m_notesError = rowLabel(errorRow);
    // Only hidden here: a row shown before the details have their parent would open as a window of its own
    // and stay hidden once it is reparented.
    if (!m_notes.error())
        errorRow->hide();
    layout->addWidget(errorRow);

    m_details = new QWidget;
    m_details->setObjectName(QStringLiteral("details"));
    m_details->setLayout(layout);
    m_detailsSlot->addWidget(m_details);
}

void MatchListView::showEvent(QShowEvent* event)
{
    CardBox::showEvent(event);
    if (m_contextStarted)
        return;
    m_contextStarted = true;
    m_contextTask.start([file = m_file, files = m_folderFiles](const Progress&) { return loadContext(file, files); },
                        [this](const Outcome<TimeContext>& outcome) {
                            m_contextLoaded = true;
                            if (outcome.ok()) {
                                m_callable = outcome.value().callable;
                                m_tree = outcome.value().tree;
                                m_ownNode = outcome.value().ownNode;
                            }
                            // Rebuilding the details would reload the note over what the user may be typing; only the
                            // two lines change.
                            if (m_details) {
                                const std::optional<QString> draft =
                                    m_noteEditor ? std::optional(m_noteEditor->toPlainText()) : std::nullopt;
                                showDetails();
                                if (draft && m_noteEditor && m_noteEditor->toPlainText() != *draft) {
                                    const QSignalBlocker block(m_noteEditor);
                                    m_noteEditor->setPlainText(*draft);
                                }
                            }
                        });
}

MatchListView::TimeContext MatchListView::loadContext(const DNAFileSummary& file,
                                                      const std::vector<DNAFileSummary>& folderFiles)
{
    TimeContext context;
    context.callable = SNPClock::callableLength(file, folderFiles);
    throwIfCancelled();
    // Without an installed YFull tree, or a list of his named variants, or his place on it, there is no
    // common branch to name; the backbone is too coarse for it.
    std::optional<YTree> tree;
    try {
        tree = YTreeStore::shared().detailedTree();
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception&) {
        return context;
    }
    if (!tree)
        return context;
    const std::optional<std::filesystem::path> named = SNPClock::namedVariants(file, folderFiles);
    if (!named)
        return context;
    QSet<QString> derived;
    try {
        derived = YHaplogroupClassifier::derivedSNPNames(*named);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception&) {
        return context;
    }
    const std::optional<YHaplogroupResult> placed = YHaplogroupClassifier::classify(derived, *tree);
    if (!placed || !placed->node)
        return context;
    context.ownNode = placed->node;
    context.tree = std::move(tree);
    return context;
}

} // namespace sorvid
