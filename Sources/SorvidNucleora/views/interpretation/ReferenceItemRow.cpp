#include "views/interpretation/ReferenceItemRow.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "state/reference/ReferenceItem.h"
#include "views/kit/Buttons.h"
#include "views/kit/FileChooser.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace sorvid {

using namespace kit;

namespace {

constexpr int titleMinimumWidth = 200;
constexpr int progressBarWidth = 140;
constexpr int progressSteps = 1000; ///< the bar's resolution: tenths of a percent
constexpr int barHeight = 8;
constexpr int checkSize = 14;

QPushButton* smallButton(const QString& symbol = {})
{
    QPushButton* b = button(QString(), symbol);
    smallControl(b);
    return b;
}

QProgressBar* thinBar(int width)
{
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    bar->setFixedWidth(width);
    bar->setMaximumHeight(barHeight);
    return bar;
}

} // namespace

ReferenceItemRow::ReferenceItemRow(ReferenceItem& item, std::function<QString()> title, std::function<QString()> note,
                                   QStringList nameFilters, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_titleText(std::move(title))
    , m_noteText(std::move(note))
    , m_nameFilters(std::move(nameFilters))
    , m_title((new Label({}, TextStyle::callout))->bold()->wrap())
    , m_note((new Label({}, TextStyle::caption))->secondary())
    , m_installedLabel((new Label({}, TextStyle::caption))->tinted(Tint::green))
    , m_percent((new Label({}, TextStyle::caption))->monospaced())
    , m_error((new Label({}, TextStyle::caption))->tinted(Tint::orange)->wrap()->selectable())
    , m_bar(thinBar(progressBarWidth))
    , m_load(smallButton(QStringLiteral("arrow.down.circle")))
    , m_import(smallButton())
    , m_update(smallButton())
    , m_remove(smallButton())
    , m_cancel(smallButton())
{
    m_bar->setRange(0, progressSteps);
    // A package's name is never cut: a long one wraps beside the buttons rather than holding the row wide.
    m_title->setMinimumWidth(titleMinimumWidth);
    // The widest percentage, so that the figures do not push the Cancel button about.
    m_percent->setMinimumWidth(QFontMetrics(m_percent->font()).horizontalAdvance(QStringLiteral("100 %")) + 2);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QProgressBar* spinning = thinBar(busyBarWidth);
    spinning->setRange(0, 0);
    m_spinner = spinning;
    QLabel* check = symbolLabel(
        QStringLiteral("checkmark.circle.fill"), [] { return Theme::current().tint(Tint::green); }, checkSize);
    m_missing = row({m_load, m_import}, 8);
    m_installed = row({row({check, m_installedLabel}, 4), m_update, m_remove}, 8);
    m_downloading = row({m_bar, m_percent, m_cancel}, 8);

    // The note stands under the title, so that the buttons keep their room at the window's smallest width.
    setLayout(vbox({row({aligned(column({m_title, m_note}, 2), Qt::AlignVCenter), stretch(), m_missing, m_installed,
                         m_downloading, m_spinner},
                        10),
                    m_error},
                   4));

    connect(m_load, &QPushButton::clicked, this, [this] { m_item.download(); });
    connect(m_update, &QPushButton::clicked, this, [this] { m_item.download(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { m_item.remove(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_item.cancelDownload(); });
    connect(m_import, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(&m_item, &ReferenceItem::changed, this, [this] { refresh(); });
    onLanguageChanged(this, [this] { retranslate(); });
}

ReferenceItemRow::State ReferenceItemRow::stateOf(const ReferenceItem& item)
{
    if (item.isBusy())
        return item.progress() ? State::downloading : State::busy;
    return item.isInstalled() ? State::installed : State::missing;
}

QString ReferenceItemRow::percentText(double fraction)
{
    return decimalNumber(fraction * 100, 0) + QStringLiteral(" %");
}

void ReferenceItemRow::retranslate()
{
    const QString title = m_titleText();
    m_title->setText(title);
    m_note->setText(m_noteText ? m_noteText() : QString());
    m_installedLabel->setText(t("refdata.installed"));
    setButtonText(m_load, t("refdata.load"));
    setButtonText(m_import, t("hg.y.import"));
    setButtonText(m_update, t("refdata.update"));
    setButtonText(m_remove, t("hg.y.remove"));
    setButtonText(m_cancel, t("cancel"));
    // Screen readers hear which package a button belongs to.
    for (QPushButton* b : {m_load, m_import, m_update, m_remove, m_cancel})
        b->setAccessibleDescription(title);
    m_bar->setAccessibleName(title);
    m_spinner->setAccessibleName(title);
    refresh();
}

void ReferenceItemRow::refresh()
{
    const State now = state();
    m_note->setVisible(!m_note->text().isEmpty());
    m_missing->setVisible(now == State::missing);
    m_installed->setVisible(now == State::installed);
    m_downloading->setVisible(now == State::downloading);
    m_spinner->setVisible(now == State::busy);
    if (now == State::downloading) {
        const double fraction = std::clamp(*m_item.progress(), 0.0, 1.0);
        m_bar->setValue(int(fraction * progressSteps));
        m_percent->setText(percentText(fraction));
    }
    m_error->setVisible(m_item.error().has_value());
    m_error->setText(localizedFailure(m_item.error().value_or(QString())));
}

QFileDialog* ReferenceItemRow::importer() const
{
    return m_importer;
}

void ReferenceItemRow::chooseFile()
{
    if (m_importer)
        return;
    m_importer = chooseExistingFile(this, t("hg.y.import"), m_nameFilters,
                                    [this](const std::filesystem::path& file) { m_item.importFile(file); });
}

} // namespace sorvid
