#include "views/multicomparison/PhasingResultsPane.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/multicomparison/MultiFormat.h"
#include "views/multicomparison/MultiTableModels.h"
#include "views/multicomparison/SideBrowser.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace sorvid {

using namespace kit;

namespace {

constexpr int tableMinimumHeight = 140;
constexpr int tableMaximumHeight = 220;
constexpr int pickerWidth = 330;
constexpr int legendSpacing = 16;

Label* note(std::string_view key = {})
{
    auto* label = key.empty() ? new Label({}, TextStyle::caption) : translated(key, TextStyle::caption);
    label->secondary()->wrap();
    return label;
}

/// A legend entry: a filled square in tint beside its text.
QWidget* legendEntry(Label* text, Tint tint)
{
    text->tinted(tint);
    return row({symbolLabel(
                    QStringLiteral("square.fill"), [tint] { return Theme::current().tint(tint); }, 10),
                text},
               4);
}

} // namespace

PhasingResultsPane::PhasingResultsPane(PhasingModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    m_errorText = (new Label({}, TextStyle::body))->tinted(Tint::orange)->wrap()->selectable();
    m_errorText->setObjectName(QStringLiteral("phaseError"));
    m_error = column({row({aligned(symbolLabel(
                                       QStringLiteral("exclamationmark.triangle.fill"),
                                       [] { return Theme::current().tint(Tint::orange); }, 16),
                                   Qt::AlignTop),
                           grow(m_errorText)},
                          8),
                      stretch()});
    m_howTo = translated("phase.howTo", TextStyle::body);
    m_howTo->secondary()->wrap();
    m_howTo->setObjectName(QStringLiteral("phaseHowTo"));
    auto* howTo = column({m_howTo, stretch()});

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab reaches the table, the side and the transfer, and scrolls to them
    scroll->setWidget(resultContent());
    m_result = scroll;

    m_content = new QStackedWidget;
    m_content->addWidget(howTo);
    m_content->addWidget(m_error);
    m_content->addWidget(m_result);
    setLayout(vbox({grow(m_content)}, 0));
    connect(&m_model, &PhasingModel::changed, this, &PhasingResultsPane::refresh);
    onLanguageChanged(this, [this] { refresh(); });
}

QWidget* PhasingResultsPane::resultContent()
{
    m_parentCheck = new StatTile({}, {});
    m_resolved = new StatTile({}, {});
    m_ambiguous = new StatTile({}, {});
    m_errors = new StatTile({}, {});
    auto* figures = new AdaptiveGrid(150, 10);
    figures->setWidgets({m_parentCheck, m_resolved, m_ambiguous, m_errors});

    m_noMatches = translated("phase.noMatches", TextStyle::body);
    m_noMatches->secondary()->wrap();

    m_sides = new ResultTableModel(sideColumns([this] {
                                       const auto& result = m_model.result();
                                       return result ? personName(result->parent.file) : QString();
                                   }),
                                   this);
    auto* table = new SortableTable;
    table->setObjectName(QStringLiteral("phaseMatches"));
    table->setSourceModel(m_sides);
    table->setSortingEnabled(false);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setSortIndicatorShown(false);
    table->setMinimumHeight(tableMinimumHeight);
    table->setMaximumHeight(tableMaximumHeight);
    m_table = table;
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, table](const QModelIndex& current) {
                if (!current.isValid())
                    return;
                // Rows come in the order of the result's sides.
                const auto& result = m_model.result();
                const auto row = std::size_t(table->sourceRow(current));
                if (!result || row >= result->sides.size())
                    return;
                m_selectedMatch = result->sides[row].id();
                showSelection();
            });

    m_browser = new SideBrowser;
    m_browser->setObjectName(QStringLiteral("phaseBrowser"));
    m_testedLegend = new Label({}, TextStyle::caption);
    m_otherLegend = translated("phase.otherSide", TextStyle::caption);
    m_legend = row({legendEntry(m_testedLegend, Tint::blue), legendEntry(m_otherLegend, Tint::pink), stretch()},
                   legendSpacing);

    m_parentIs = new Label({}, TextStyle::body);
    m_sidePicker = new QComboBox;
    m_sidePicker->setObjectName(QStringLiteral("phaseParentSide"));
    m_sidePicker->addItem(QString());
    m_sidePicker->addItem(QString());
    connect(m_sidePicker, &QComboBox::activated, this,
            [this](int index) { setParentSide(index == 1 ? TestedParent::maternal : TestedParent::paternal); });
    auto* pickerRow = row({m_parentIs, grow(m_sidePicker)}, 8);
    pickerRow->setFixedWidth(pickerWidth);
    m_transfer = translatedButton("phase.toPainter", QStringLiteral("paintbrush"));
    m_transfer->setObjectName(QStringLiteral("phaseToPainter"));
    connect(m_transfer, &QPushButton::clicked, this, &PhasingResultsPane::transfer);
    m_saved = note();
    m_saved->setObjectName(QStringLiteral("phaseSaved"));
    m_transferRow = column({flow({pickerRow, m_transfer}, 10), m_saved}, 6);

    m_cmNote = note();
    auto* limits = note("phase.limits");
    return column({figures, m_noMatches, m_table, m_browser, m_legend, m_transferRow, m_cmNote, limits, stretch()}, 12,
                  QMargins(0, 0, 10, 0));
}

void PhasingResultsPane::refresh()
{
    if (m_model.runNumber() != m_run) {
        // The outcome line speaks of the result before; a new run starts without it.
        m_run = m_model.runNumber();
        m_savedMessage.reset();
    }
    if (const auto& error = m_model.error()) {
        m_errorText->setText(localizedFailure(*error));
        m_content->setCurrentWidget(m_error);
    } else if (const auto& result = m_model.result()) {
        showResult(*result);
        m_content->setCurrentWidget(m_result);
    } else {
        m_content->setCurrentIndex(0);
    }
}

void PhasingResultsPane::showResult(const PhasingResult& result)
{
    const PhasedChild& phased = result.phased;
    m_parentCheck->setLabel(t("phase.parentCheck"));
    // "%.0f cM" and "%.3f %%", rounded as C rounds and written with the reading language's digit grouping
    // and decimal mark, as every figure of the window.
    m_parentCheck->setValue(decimalNumber(totalCM(result.parentCheck.halfIdentical), 0) + QStringLiteral(" cM"));
    m_resolved->setLabel(t("phase.resolved"));
    m_resolved->setValue(MultiFormat::localeInteger(phased.resolved()));
    m_ambiguous->setLabel(t("phase.ambiguous"));
    m_ambiguous->setValue(MultiFormat::localeInteger(phased.ambiguous));
    m_errors->setLabel(t("phase.errors"));
    const double share = phased.shared > 0 ? 100.0 * double(phased.mendelianErrors) / double(phased.shared) : 0.0;
    m_errors->setValue(decimalNumber(share, 3) + QStringLiteral(" %"));
    m_errors->setHelp(t("phase.errors.help"));

    const bool hasMatches = !result.sides.empty();
    m_noMatches->setVisible(!hasMatches);
    m_table->setVisible(hasMatches);
    m_transferRow->setVisible(hasMatches);
    m_sides->setRows(sideRows(result));
    // The names take what the figures leave; the other side's title is long in German.
    fitColumns(m_table, {110, 110, 90});

    const QString parentName = personName(result.parent.file);
    m_testedLegend->setText(formatText(t("phase.testedSide"), {parentName}));
    m_parentIs->setText(formatText(t("phase.parentIs"), {parentName}));
    m_sidePicker->setItemText(0, t("painter.side.paternal"));
    m_sidePicker->setItemText(1, t("painter.side.maternal"));
    m_sidePicker->setCurrentIndex(m_parentSide == TestedParent::maternal ? 1 : 0);
    m_sidePicker->setAccessibleName(m_parentIs->text());
    m_saved->setVisible(m_savedMessage.has_value());
    m_saved->setText(savedMessage().value_or(QString()));
    m_cmNote->setText(t(result.geneticMapUsed ? "cmp.cmFromMap" : "cmp.cmApproximate"));
    showSelection();
}

void PhasingResultsPane::showSelection()
{
    const auto& result = m_model.result();
    const SideComparison* side = nullptr;
    if (result && m_selectedMatch)
        for (const SideComparison& s : result->sides)
            if (s.id() == *m_selectedMatch) {
                side = &s;
                break;
            }
    m_browser->setVisible(side != nullptr);
    m_legend->setVisible(side != nullptr);
    if (side)
        m_browser->setSide(*side);
    // The row of the followed match stays selected in a new result that has it.
    auto* table = static_cast<SortableTable*>(m_table);
    const int row = side ? m_sides->rowOf(matchKey(side->id())) : -1;
    const QModelIndex wanted = row >= 0 ? table->proxy()->mapFromSource(m_sides->index(row, 0)) : QModelIndex();
    if (table->selectionModel()->currentIndex().row() != wanted.row() || !wanted.isValid()) {
        const QSignalBlocker block(table->selectionModel());
        if (wanted.isValid())
            table->selectionModel()->setCurrentIndex(wanted,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            table->selectionModel()->clearSelection();
    }
}

void PhasingResultsPane::selectMatch(const std::optional<std::filesystem::path>& id)
{
    m_selectedMatch = id;
    showSelection();
}

void PhasingResultsPane::setParentSide(TestedParent side)
{
    m_parentSide = side;
    m_sidePicker->setCurrentIndex(side == TestedParent::maternal ? 1 : 0);
}

void PhasingResultsPane::transfer()
{
    const auto& result = m_model.result();
    if (!result)
        return;
    m_savedMessage = transferToChromosomeMap(*result, m_parentSide, PhasedSegmentSink::installed());
    m_saved->setText(m_savedMessage->text());
    m_saved->setVisible(true);
}

QStringList PhasingResultsPane::figures() const
{
    return {m_parentCheck->value(), m_resolved->value(), m_ambiguous->value(), m_errors->value()};
}

} // namespace sorvid
