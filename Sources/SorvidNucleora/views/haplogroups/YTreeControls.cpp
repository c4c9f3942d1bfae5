#include "views/haplogroups/YTreeControls.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/Format.h"
#include "state/haplogroups/YTreeStatus.h"
#include "views/kit/Buttons.h"
#include "views/kit/FileChooser.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QDate>
#include <QFileDialog>
#include <QPushButton>

namespace sorvid {

using namespace kit;

namespace {

constexpr int symbolSize = 14;

/// A row of controls that wraps in a narrow pane, as words do.
QWidget* flowRow(std::initializer_list<QWidget*> widgets)
{
    auto* host = new QWidget;
    auto* flow = new FlowLayout(10, 6, host);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        flow->addWidget(widget);
    return host;
}

QPushButton* smallButton(const QString& symbol = {})
{
    QPushButton* b = button(QString(), symbol);
    smallControl(b);
    return b;
}

} // namespace

YTreeControls::YTreeControls(YTreeStatus& status, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
    , m_note((new Label({}, TextStyle::caption))->secondary()->wrap())
    , m_error((new Label({}, TextStyle::caption))->tinted(Tint::orange)->wrap()->selectable())
    , m_download(smallButton(QStringLiteral("arrow.down.circle")))
    , m_import(smallButton())
    , m_update(smallButton())
    , m_remove(smallButton())
{
    m_busy = busyRow({}, TextStyle::caption);
    m_busyLabel = rowLabel(m_busy);
    QLabel* check = symbolLabel(
        QStringLiteral("checkmark.circle.fill"), [] { return Theme::current().tint(Tint::green); }, symbolSize);
    m_installedLabel = (new Label({}, TextStyle::caption))->tinted(Tint::green);
    m_installed = flowRow({row({check, m_installedLabel}, 6), m_update, m_remove});
    m_missing = flowRow({m_download, m_import});
    setLayout(vbox({m_busy, m_installed, m_missing, m_note, m_error}, 6));

    connect(m_download, &QPushButton::clicked, this, [this] { m_status.download(); });
    connect(m_update, &QPushButton::clicked, this, [this] { m_status.download(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { m_status.remove(); });
    connect(m_import, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(&m_status, &YTreeStatus::changed, this, [this] { refresh(); });
    onLanguageChanged(this, [this] { retranslate(); });
}

QString YTreeControls::dateText(const YTreeStatus& status)
{
    const auto& date = status.installedDate();
    if (!date)
        return QStringLiteral("\u2014");
    return numericDate(date->toLocalTime().date(), readingLanguage());
}

QFileDialog* YTreeControls::importer() const
{
    return m_importer;
}

void YTreeControls::retranslate()
{
    m_busyLabel->setText(t("hg.y.downloading"));
    setButtonText(m_download, t("hg.y.download"));
    setButtonText(m_import, t("hg.y.import"));
    setButtonText(m_update, t("hg.y.update"));
    setButtonText(m_remove, t("hg.y.remove"));
    m_note->setText(t("hg.y.downloadNote"));
    refresh();
}

void YTreeControls::refresh()
{
    const bool downloading = m_status.isDownloading();
    const bool installed = m_status.isInstalled();
    m_busy->setVisible(downloading);
    m_installed->setVisible(!downloading && installed);
    m_missing->setVisible(!downloading && !installed);
    m_note->setVisible(!downloading && !installed);
    m_installedLabel->setText(formatText(t("hg.y.installed"), {dateText(m_status)}));
    m_error->setVisible(m_status.error().has_value());
    m_error->setText(localizedFailure(m_status.error().value_or(QString())));
}

void YTreeControls::chooseFile()
{
    if (m_importer)
        return;
    // A cancelled or failed choice does nothing; a chosen file goes to the status object.
    m_importer = chooseExistingFile(this, t("hg.y.import"), {QStringLiteral("JSON (*.json)")},
                                    [this](const std::filesystem::path& file) { m_status.importFile(file); });
}

} // namespace sorvid
