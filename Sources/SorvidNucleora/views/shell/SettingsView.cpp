#include "views/shell/SettingsView.h"

#include "engine/content/Localization.h"
#include "engine/interpretation/MedicalAccess.h"
#include "platform/folders/AppFolders.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/update/UpdateController.h"
#include "views/content/FileGuideView.h"
#include "views/interpretation/MedicalDisclaimerView.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Controls.h"
#include "views/kit/FileChooser.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Form.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/PathText.h"
#include "views/kit/Reveal.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"
#include "views/shell/AppVersion.h"
#include "views/shell/LanguageSelector.h"
#include "views/shell/OnboardingView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <system_error>

namespace sorvid {

namespace {

constexpr int headerPadding = 20;
constexpr int formPadding = 20;
constexpr int sectionSpacing = 20;
constexpr QSize flagIconSize(21, 14);

kit::Label* explanation(std::string_view key)
{
    auto* label = kit::translated(key, kit::TextStyle::caption);
    label->wrap()->secondary();
    return label;
}

QPushButton* button(std::string_view key)
{
    auto* b = new QPushButton;
    const std::string k(key);
    kit::onLanguageChanged(b, [b, k] { kit::setLiteralText(b, t(k)); });
    return b;
}

kit::FormSection* section(std::string_view key, std::initializer_list<QWidget*> rows)
{
    auto* s = new kit::FormSection;
    const std::string k(key);
    kit::onLanguageChanged(s, [s, k] { s->setTitle(t(k)); });
    for (QWidget* r : rows)
        s->addRow(r);
    return s;
}

} // namespace

SettingsView::SettingsView(DNAFileAnalyzer& analyzer, QWidget* parent)
    : SettingsView(analyzer, UpdateController::shared(), parent)
{
}

SettingsView::SettingsView(DNAFileAnalyzer& analyzer, UpdateController& updates, QWidget* parent)
    : QWidget(parent)
    , m_analyzer(analyzer)
    , m_updates(updates)
    , m_close(button("close"))
{
    QLabel* icon = kit::symbolLabel(
        QStringLiteral("gearshape"), [] { return kit::Theme::current().text(); }, kit::TextStyle::title2);
    auto* title = kit::translated("settings.title", kit::TextStyle::title2);
    title->bold();
    kit::setCancelAction(m_close);
    connect(m_close, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });

    auto* form = kit::column({languageSection(), dataFolderSection(), displaySection(), medicalSection(),
                              updatesSection(), storageSection(), kit::stretch()},
                             sectionSpacing, kit::margins(formPadding));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every row holds a control that Tab reaches and the form scrolls to; the scroll area itself would be a
    // stop that shows nothing. The page keys reach it from the control that has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(form);

    setLayout(kit::vbox({kit::row({icon, kit::grow(title), m_close}, 8, kit::margins(headerPadding)), kit::divider(),
                         kit::grow(scroll)},
                        0));
    setMinimumSize(520, 520);
    setAutoFillBackground(true);
}

QWidget* SettingsView::languageSection()
{
    auto* choices = new QWidget;
    auto* layout = kit::vbox({}, 6);
    choices->setLayout(layout);
    auto* group = new QButtonGroup(choices);
    for (AppLanguage language : allAppLanguages) {
        auto* radio = new QRadioButton;
        kit::setLiteralText(radio, languageName(language));
        radio->setIcon(QIcon(
            kit::imagePixmap(QStringLiteral("flag-") + rawValue(language), flagIconSize, radio->devicePixelRatioF())));
        radio->setIconSize(flagIconSize);
        radio->setObjectName(QStringLiteral("settingsLanguage-") + rawValue(language));
        group->addButton(radio);
        layout->addWidget(radio);
        m_languages << radio;
        connect(radio, &QRadioButton::clicked, this, [language] { Localization::shared().setLanguage(language); });
    }
    kit::onLanguageChanged(choices, [this, choices] {
        choices->setAccessibleName(t("language"));
        const AppLanguage current = Localization::shared().language();
        for (std::size_t i = 0; i < allAppLanguages.size(); ++i)
            m_languages[qsizetype(i)]->setChecked(allAppLanguages[i] == current);
    });
    return section("language", {choices});
}

QWidget* SettingsView::dataFolderSection()
{
    m_dataFolder = new kit::PathText;
    m_dataFolder->setObjectName(QStringLiteral("settingsDataFolderPath"));
    auto* choose = button("chooseFolder");
    m_revealData = button("settings.showInFinder");
    m_refresh = button("refresh");
    connect(choose, &QPushButton::clicked, this, &SettingsView::chooseFolder);
    connect(m_revealData, &QPushButton::clicked, this, [this] {
        if (const auto& folder = m_analyzer.dataDirectory())
            kit::revealInFileManager(*folder);
    });
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        if (const auto& folder = m_analyzer.dataDirectory())
            m_analyzer.load(*folder);
        else
            m_analyzer.loadDefaultData();
    });
    connect(&m_analyzer, &DNAFileAnalyzer::dataDirectoryChanged, this, &SettingsView::showDataFolder);
    showDataFolder();
    return section("settings.dataFolder",
                   {kit::labeledRow(kit::translated("settings.dataFolder"), m_dataFolder),
                    kit::flow({choose, m_revealData, m_refresh}), explanation("settings.dataFolder.explain")});
}

QString SettingsView::dataFolderText(DNAFileAnalyzer& analyzer)
{
    const auto& folder = analyzer.dataDirectory();
    return folder ? toQString(*folder) : QStringLiteral("\u2014");
}

void SettingsView::showDataFolder()
{
    m_dataFolder->setPath(dataFolderText(m_analyzer));
    m_revealData->setEnabled(m_analyzer.dataDirectory().has_value());
}

void SettingsView::chooseFolder()
{
    QFileDialog dialog(window());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(kit::dataFolderChooserStart(m_analyzer.dataDirectory()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_analyzer.load(toPath(dialog.selectedFiles().constFirst()));
}

QWidget* SettingsView::displaySection()
{
    m_guide = new QCheckBox;

    Settings& settings = Settings::shared();
    m_guide->setChecked(settings.flag(showGuideKey, showGuideDefault));
    connect(m_guide, &QCheckBox::toggled, this, [&settings](bool on) { settings.setValue(showGuideKey, on); });
    connect(&settings, &Settings::changed, m_guide, [this, &settings](const QString& key) {
        if (key == showGuideKey)
            m_guide->setChecked(settings.flag(showGuideKey, showGuideDefault));
    });
    m_tour = button("tour.show");
    connect(m_tour, &QPushButton::clicked, this, [] {
        Settings::shared().setValue(onboardingDoneKey, false);
        kit::Windows::shared().onboarding();
    });
    return section("settings.display",
                   {kit::wrappingCheckBox(m_guide, "settings.showGuide"), kit::row({m_tour, kit::stretch()})});
}

QWidget* SettingsView::medicalSection()
{
    m_medical = new QCheckBox;
    m_medical->setObjectName(QStringLiteral("settingsMedical"));

    auto* explain = explanation("med.settings.explain");
    m_medicalWindow = button("med.title");
    connect(m_medicalWindow, &QPushButton::clicked, this, [this] {
        if (MedicalAccess::isEnabled())
            kit::Windows::shared().medical(m_analyzer);
    });
    // ClinVar and the GWAS Catalog are loaded there; the medical cards show only while the opt-in is on.
    auto* medicalReferenceData = button("refdata.title");
    medicalReferenceData->setObjectName(QStringLiteral("settingsMedicalReferenceData"));
    connect(medicalReferenceData, &QPushButton::clicked, this, [] { kit::Windows::shared().referenceData(); });
    m_medicalButtons = kit::flow({m_medicalWindow, medicalReferenceData});
    Settings& settings = Settings::shared();
    connect(m_medical, &QCheckBox::clicked, this, [this, &settings](bool on) {
        if (on) {
            // The switch reads on only once the disclaimer is accepted.
            showMedicalState();
            presentMedicalDisclaimer(this, [&settings] {
                settings.setValue(MedicalAccess::disclaimerAcceptedKey, true);
                settings.setValue(MedicalAccess::enabledKey, true);
            });
        } else {
            settings.setValue(MedicalAccess::enabledKey, false);
            settings.setValue(MedicalAccess::disclaimerAcceptedKey, false);
            kit::AppWindows::close(QStringLiteral("medical"));
        }
    });
    connect(&settings, &Settings::changed, this, [this](const QString& key) {
        if (key == MedicalAccess::enabledKey || key == MedicalAccess::disclaimerAcceptedKey)
            showMedicalState();
    });
    showMedicalState();
    return section("med.settings.section",
                   {kit::wrappingCheckBox(m_medical, "med.settings.toggle"), explain, m_medicalButtons});
}

void SettingsView::showMedicalState()
{
    const bool on = MedicalAccess::isEnabled();
    m_medical->setChecked(on);
    m_medicalButtons->setVisible(on);
}

QWidget* SettingsView::updatesSection()
{
    auto* version = new kit::Label(versionAndBuild(), kit::TextStyle::body);
    version->monospaced()->selectable();
    auto* lastChecked = new kit::Label({}, kit::TextStyle::body);
    lastChecked->setObjectName(QStringLiteral("settingsLastChecked"));
    m_lastCheckedRow = kit::labeledRow(kit::translated("settings.lastChecked"), lastChecked);
    const auto showLastChecked = [this, lastChecked] {
        const auto& moment = m_updates.lastChecked();
        m_lastCheckedRow->setVisible(moment.has_value());
        if (moment)
            lastChecked->setText(lastCheckedText(*moment));
    };
    connect(&m_updates, &UpdateController::changed, lastChecked, showLastChecked);
    kit::onLanguageChanged(lastChecked, showLastChecked);
    m_checkUpdates = button("checkUpdates");
    connect(m_checkUpdates, &QPushButton::clicked, this, [this] {
        m_updates.check(false);
        kit::Windows::shared().updates();
    });
    // A build without an update feed says so, and offers no check that could not run.
    const bool configured = m_updates.configured();
    m_checkUpdates->setVisible(configured);
    auto* explain = explanation(configured ? "settings.updates.explain" : "update.notConfigured");
    explain->setObjectName(QStringLiteral("settingsUpdatesExplain"));
    return section("checkUpdates", {kit::labeledRow(kit::translated("version"), version), m_lastCheckedRow, explain,
                                    kit::row({m_checkUpdates, kit::stretch()})});
}

QString SettingsView::lastCheckedText(const QDateTime& moment)
{
    const QLocale locale(rawValue(Localization::shared().language()));
    const QDateTime local = moment.toLocalTime();
    return locale.toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ")
         + locale.toString(local.time(), QLocale::ShortFormat);
}

QWidget* SettingsView::storageSection()
{
    m_storageFolder = new kit::PathText;
    m_storageFolder->setObjectName(QStringLiteral("settingsStoragePath"));
    // Computed when shown; showing the path does not create the folder.
    const auto refreshPath = [this] { m_storageFolder->setPath(toQString(supportFolderLocation())); };
    refreshPath();
    auto* reveal = button("settings.showInFinder");
    connect(reveal, &QPushButton::clicked, this, [] {
        const std::filesystem::path folder = supportFolderLocation();
        try {
            ensurePrivateFolder(folder);
        } catch (const std::exception&) {
            // The file manager is asked all the same; it shows what there is.
        }
        kit::revealInFileManager(folder);
    });
    m_referenceData = button("refdata.title");
    connect(m_referenceData, &QPushButton::clicked, this, [] { kit::Windows::shared().referenceData(); });
    auto* privacy = button("privacy.title");
    privacy->setObjectName(QStringLiteral("settingsPrivacy"));
    connect(privacy, &QPushButton::clicked, this, [this] { kit::Windows::shared().privacy(m_analyzer); });
    return section("settings.storage",
                   {kit::labeledRow(kit::translated("settings.storage.folder"), m_storageFolder),
                    explanation("settings.storage.explain"), kit::flow({reveal, m_referenceData, privacy})});
}

QRadioButton* SettingsView::languageChoice(int index) const
{
    return index >= 0 && index < m_languages.size() ? m_languages[index] : nullptr;
}

QString SettingsView::dataFolderShown() const
{
    return m_dataFolder->path();
}

QString SettingsView::storageFolderShown() const
{
    return m_storageFolder->path();
}

} // namespace sorvid
