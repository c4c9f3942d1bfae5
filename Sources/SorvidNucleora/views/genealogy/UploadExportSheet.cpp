#include "views/genealogy/UploadExportSheet.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/FileChooser.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QProgressBar>
#include <QPushButton>

namespace sorvid {

namespace {

constexpr int padding = 20;
constexpr int busyWidth = 60;
constexpr QSize smallestSize(520, 420);

} // namespace

UploadExportSheet::UploadExportSheet(const DNAFileSummary& file, QWidget* parent)
    : QWidget(parent)
    , m_file(file)
    , m_chooser([](QWidget* owner, const QString& name, std::function<void(const std::filesystem::path&)> chosen) {
        kit::chooseSaveFile(owner, name, {}, std::move(chosen));
    })
    , m_picker(new kit::SegmentedControl)
    , m_save(kit::translatedButton("upload.save", QStringLiteral("square.and.arrow.down"), kit::ButtonKind::prominent))
    , m_close(kit::translatedButton("close"))
    , m_busy(new QProgressBar)
    , m_status(new kit::Label({}, kit::TextStyle::callout))
    , m_refusal(new kit::Label({}, kit::TextStyle::callout))
    , m_failure(new kit::Label({}, kit::TextStyle::callout))
{
    const int titleSize = QFontMetrics(kit::Theme::current().font(kit::TextStyle::title2)).height();
    auto* icon = kit::symbolLabel(
        QStringLiteral("square.and.arrow.up.on.square"), [] { return kit::Theme::current().text(); }, titleSize);
    auto* title = kit::translated("upload.title", kit::TextStyle::title2);
    title->bold();
    auto* fileName = new kit::Label(file.name, kit::TextStyle::callout);
    fileName->secondary()->selectable()->elide(Qt::ElideMiddle);
    fileName->setObjectName(QStringLiteral("uploadFileName"));

    auto* formatTitle = kit::translated("upload.format", kit::TextStyle::headline);
    m_picker->setObjectName(QStringLiteral("uploadFormat"));
    connect(m_picker, &kit::SegmentedControl::changed, this,
            [this](int index) { setFormat(allUploadFormats[std::size_t(index)]); });
    auto* targets = kit::translated("upload.targets", kit::TextStyle::callout);
    targets->wrap();
    auto* privacy = new kit::ExplainBox(QString());

    m_save->setObjectName(QStringLiteral("uploadSave"));
    kit::setDefaultAction(m_save);
    kit::setCancelAction(m_close);
    connect(m_save, &QPushButton::clicked, this, &UploadExportSheet::save);
    connect(m_close, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(busyWidth);
    m_busy->setMaximumHeight(8);
    m_status->wrap()->selectable();
    m_status->setObjectName(QStringLiteral("uploadStatus"));
    m_refusal->wrap()->tinted(kit::Tint::orange);
    m_refusal->setObjectName(QStringLiteral("uploadRefusal"));
    m_failure->wrap()->selectable()->tinted(kit::Tint::orange);
    m_failure->setObjectName(QStringLiteral("uploadFailure"));

    setLayout(kit::vbox({kit::row({icon, title, kit::stretch()}, 8), fileName, formatTitle,
                         kit::aligned(m_picker, Qt::AlignLeft), targets, privacy, m_refusal,
                         kit::row({m_save, m_busy, kit::stretch(), m_close}, 8), m_status, m_failure, kit::stretch()},
                        12, kit::margins(padding)));
    setMinimumSize(smallestSize);

    kit::onLanguageChanged(this, [this, privacy] {
        QStringList names;
        for (UploadFormat format : allUploadFormats)
            names << t(localizationKey(format));
        m_picker->setSegments(names);
        m_picker->setCurrent(
            int(std::find(allUploadFormats.begin(), allUploadFormats.end(), m_format) - allUploadFormats.begin()));
        m_picker->setAccessibleName(t("upload.format"));
        privacy->setText(t("upload.privacy"));
        m_refusal->setText(UploadExport::wrongBuildMessage());
        refresh();
    });
}

void UploadExportSheet::setFormat(UploadFormat format)
{
    m_format = format;
    m_picker->setCurrent(
        int(std::find(allUploadFormats.begin(), allUploadFormats.end(), format) - allUploadFormats.begin()));
}

void UploadExportSheet::save()
{
    if (m_task.running() || !UploadExport::acceptsBuild(m_file))
        return;
    m_chooser(this, suggestedFileName(m_file, m_format),
              [this](const std::filesystem::path& target) { exportTo(target); });
}

void UploadExportSheet::exportTo(const std::filesystem::path& target)
{
    m_message = nullptr;
    m_failed = false;
    m_task.start(
        [file = m_file, format = m_format, target](const Progress& progress) {
            return UploadExport::write(file, format, target, progress.function());
        },
        [this, target](const Outcome<UploadExport::Result>& outcome) {
            if (outcome.ok()) {
                m_message = [written = outcome.value().written,
                             name = QString::fromStdString(target.filename().string())] {
                    return formatText(t("upload.done"), {groupedNumber(written), name});
                };
                m_failed = false;
            } else if (!outcome.cancelled()) {
                m_message = [failure = outcome.failure().message] { return localizedFailure(failure); };
                m_failed = true;
            }
            refresh();
        });
    refresh();
}

void UploadExportSheet::refresh()
{
    const bool accepted = UploadExport::acceptsBuild(m_file);
    m_refusal->setVisible(!accepted);
    m_save->setEnabled(accepted && !m_task.running());
    m_picker->setEnabled(!m_task.running());
    m_busy->setVisible(m_task.running());
    const QString message = m_message ? m_message() : QString();
    const QString shown = m_task.running() ? t("upload.working") : m_failed ? QString() : message;
    m_status->setVisible(!shown.isEmpty());
    m_status->setText(shown);
    const bool showFailure = m_failed && !m_task.running();
    m_failure->setVisible(showFailure);
    m_failure->setText(showFailure ? message : QString());
}

QString UploadExportSheet::message() const
{
    return m_message ? m_message() : QString();
}

} // namespace sorvid
