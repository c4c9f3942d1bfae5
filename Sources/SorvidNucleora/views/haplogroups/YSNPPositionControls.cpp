#include "views/haplogroups/YSNPPositionControls.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/folders/AppFolders.h"
#include "state/haplogroups/YSNPPositionStatus.h"
#include "views/kit/Buttons.h"
#include "views/kit/FileChooser.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>

namespace sorvid {

using namespace kit;

namespace {

constexpr int busyBarHeight = 8;

QPushButton* smallButton(const QString& symbol = {})
{
    QPushButton* b = button(QString(), symbol);
    smallControl(b);
    return b;
}

} // namespace

YSNPPositionControls::YSNPPositionControls(YSNPPositionStatus& status, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
    , m_explanation((new Label({}, TextStyle::callout))->wrap())
    , m_download(smallButton(QStringLiteral("arrow.down.circle")))
    , m_import(smallButton())
    , m_error((new Label({}, TextStyle::caption))->tinted(Tint::orange)->wrap()->selectable())
{
    auto* bar = new QProgressBar;
    bar->setRange(0, 0); // a download or import has no share to show here, only that it runs
    bar->setTextVisible(false);
    bar->setFixedWidth(busyBarWidth);
    bar->setMaximumHeight(busyBarHeight);
    m_busy = bar;
    setLayout(vbox({m_explanation,
                    row({aligned(m_busy, Qt::AlignVCenter), aligned(m_download, Qt::AlignVCenter),
                         aligned(m_import, Qt::AlignVCenter), stretch()},
                        8),
                    m_error},
                   8));

    connect(m_download, &QPushButton::clicked, this, [this] { m_status.download(); });
    connect(m_import, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(&m_status, &YSNPPositionStatus::changed, this, [this] { refresh(); });
    onLanguageChanged(this, [this] { retranslate(); });
}

QFileDialog* YSNPPositionControls::importer() const
{
    return m_importer;
}

void YSNPPositionControls::retranslate()
{
    m_explanation->setText(t("chipHg.needPositions"));
    setButtonText(m_download, t("chipHg.download"));
    setButtonText(m_import, t("hg.y.import"));
    m_busy->setAccessibleName(t("chipHg.download"));
    refresh();
}

void YSNPPositionControls::refresh()
{
    const bool busy = m_status.isBusy();
    m_busy->setVisible(busy);
    m_download->setEnabled(!busy);
    m_error->setVisible(m_status.error().has_value());
    m_error->setText(localizedFailure(m_status.error().value_or(QString())));
}

void YSNPPositionControls::chooseFile()
{
    if (m_importer)
        return;
    // Any file: the list comes gzipped or plain, under whatever name it was saved. A chosen file goes to the
    // status object, which checks it before anything is installed.
    m_importer = chooseExistingFile(this, t("hg.y.import"), {},
                                    [this](const std::filesystem::path& file) { m_status.importFile(file); });
}

} // namespace sorvid
