#include "views/privacy/PrivacyCenterView.h"

#include "engine/content/Localization.h"
#include "engine/privacy/PrivacyData.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/detail/DetailRules.h"
#include "state/privacy/PrivacyCenterModel.h"
#include "views/kit/Alert.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/FocusRing.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/PathText.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>

namespace sorvid {

using namespace kit;

namespace {

constexpr int outerMargin = 22;
constexpr int stackSpacing = 16;
constexpr int rowSpacing = 8;
constexpr int scrollGap = 10; ///< between the cards and the scroll bar
constexpr QSize smallestSize(720, 620);

/// A line of the inventory: what, then its size at the right.
QWidget* sizeLine(Label* title, Label* size)
{
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return row({grow(title), size}, rowSpacing);
}

QString sizeOf(const PrivacyData::Usage& usage)
{
    return usage.files.empty() ? t("privacy.data.none") : DetailRules::fileSizeText(usage.bytes);
}

} // namespace

PrivacyCenterView::PrivacyCenterView(DNAFileAnalyzer& analyzer, QWidget* parent)
    : PrivacyCenterView(analyzer, std::make_unique<PrivacyCenterModel>(), parent)
{
}

PrivacyCenterView::PrivacyCenterView(DNAFileAnalyzer& analyzer, std::unique_ptr<PrivacyCenterModel> model,
                                     QWidget* parent)
    : QWidget(parent)
    , m_analyzer(analyzer)
    , m_model(std::move(model))
    , m_ok(translatedButton("ok", {}, ButtonKind::prominent))
    , m_deletePersonal(translatedButton("privacy.data.deletePersonal", QStringLiteral("trash")))
    , m_deleteReferences(translatedButton("privacy.data.deleteReferences", QStringLiteral("trash")))
{
    setObjectName(QStringLiteral("privacyCenter"));
    m_deletePersonal->setObjectName(QStringLiteral("deletePersonal"));
    m_deleteReferences->setObjectName(QStringLiteral("deleteReferences"));

    QLabel* icon = symbolLabel(
        QStringLiteral("hand.raised"), [] { return Theme::current().text(); }, TextStyle::title2);
    auto* title = translated("privacy.title", TextStyle::title2);
    title->bold();
    setDefaultAction(m_ok);
    connect(m_ok, &QPushButton::clicked, this, [this] { closeWindow(this); });

    // What the application keeps apart from the DNA files, and where those stay untouched.
    auto* explain = translated("privacy.data.explain", TextStyle::callout);
    explain->wrap();
    m_dataFolder = new PathText;
    m_dataFolder->setObjectName(QStringLiteral("privacyDataFolder"));
    m_noFolder = translated("privacy.noFolder", TextStyle::callout);
    m_noFolder->secondary();
    auto* folderTitle = translated("privacy.data.dataFolder", TextStyle::callout);
    auto* overview = translatedCard("privacy.data.title", QStringLiteral("externaldrive"), Tint::blue,
                                    column({explain, folderTitle, m_dataFolder, m_noFolder}, rowSpacing));

    std::vector<Item> personalRows;
    for (PrivacyData::Group group : PrivacyData::personalGroups) {
        auto* size = (new Label({}, TextStyle::callout))->secondary();
        size->setObjectName(QString::fromStdString(PrivacyData::titleKey(group)));
        m_sizes[group] = size;
        personalRows.push_back(sizeLine(translated(PrivacyData::titleKey(group), TextStyle::callout), size));
    }
    m_settingsState = (new Label({}, TextStyle::callout))->secondary();
    personalRows.push_back(sizeLine(translated("privacy.data.settings", TextStyle::callout), m_settingsState));
    m_personalTotal = (new Label({}, TextStyle::callout))->bold();
    personalRows.push_back(sizeLine(translated("privacy.data.total", TextStyle::callout)->bold(), m_personalTotal));
    m_failureRow = warningRow({}, TextStyle::callout);
    m_failureRow->setObjectName(QStringLiteral("privacyFailures"));
    m_doneRow = noticeRow(QStringLiteral("checkmark.circle.fill"), Tint::green, {}, TextStyle::callout);
    personalRows.push_back(m_failureRow);
    personalRows.push_back(m_doneRow);
    personalRows.push_back(row({m_deletePersonal, stretch()}));
    auto* personalBody = new QWidget;
    QVBoxLayout* personalLayout = vbox({}, rowSpacing);
    addItems(personalLayout, personalRows);
    personalBody->setLayout(personalLayout);
    auto* personal =
        translatedCard("privacy.data.personal", QStringLiteral("person.crop.circle"), Tint::orange, personalBody);

    auto* referenceSize = (new Label({}, TextStyle::callout))->secondary();
    referenceSize->setObjectName(QString::fromStdString(PrivacyData::titleKey(PrivacyData::Group::references)));
    m_sizes[PrivacyData::Group::references] = referenceSize;
    m_busyRow = busyRow(t("privacy.data.deletingReferences"));
    auto* references =
        translatedCard("privacy.data.reference", QStringLiteral("books.vertical"), Tint::teal,
                       column({sizeLine(translated("privacy.data.references", TextStyle::callout), referenceSize),
                               m_busyRow, row({m_deleteReferences, stretch()})},
                              rowSpacing));

    auto* stack = column({overview, personal, references, stretch()}, stackSpacing, QMargins(0, 0, scrollGap, 0));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(stack);
    // Tab stops at the text so that the page keys scroll it; frameless, it shows the stop by a ring.
    new FocusRing(scroll);

    setLayout(vbox({row({icon, grow(title), m_ok}, rowSpacing), grow(scroll)}, stackSpacing, margins(outerMargin)));
    setMinimumSize(smallestSize);
    setAutoFillBackground(true);

    connect(m_deletePersonal, &QPushButton::clicked, this, [this] { confirm(true); });
    connect(m_deleteReferences, &QPushButton::clicked, this, [this] { confirm(false); });
    connect(m_model.get(), &PrivacyCenterModel::changed, this, [this] { refresh(); });
    connect(&m_analyzer, &DNAFileAnalyzer::dataDirectoryChanged, this, [this] { refresh(); });
    onLanguageChanged(this, [this] {
        rowLabel(m_busyRow)->setText(t("privacy.data.deletingReferences"));
        refresh();
    });
    refresh();
}

PrivacyCenterView::~PrivacyCenterView() = default;

QMessageBox* PrivacyCenterView::confirmation() const
{
    return m_confirmation.data();
}

QString PrivacyCenterView::sizeShown(PrivacyData::Group group) const
{
    const auto found = m_sizes.find(group);
    return found == m_sizes.end() ? QString() : found->second->text();
}

QString PrivacyCenterView::outcomeShown() const
{
    if (!m_failureRow->isHidden())
        return rowLabel(m_failureRow)->text();
    if (!m_doneRow->isHidden())
        return rowLabel(m_doneRow)->text();
    return {};
}

void PrivacyCenterView::refresh()
{
    const PrivacyCenterModel& model = *m_model;
    for (const PrivacyData::Usage& usage : model.usage())
        if (const auto found = m_sizes.find(usage.group); found != m_sizes.end())
            found->second->setText(sizeOf(usage));
    m_settingsState->setText(model.personalSettings().isEmpty() ? t("privacy.data.none") : t("privacy.data.stored"));
    m_personalTotal->setText(DetailRules::fileSizeText(model.personalBytes()));

    const auto& folder = m_analyzer.dataDirectory();
    m_dataFolder->setVisible(folder.has_value());
    m_noFolder->setVisible(!folder.has_value());
    if (folder)
        m_dataFolder->setPath(toQString(*folder));

    QStringList failures;
    for (const QString& failure : model.failures())
        failures.append(failure);
    rowLabel(m_failureRow)->setText(failures.join(QLatin1Char('\n')));
    m_failureRow->setVisible(!failures.isEmpty());
    rowLabel(m_doneRow)->setText(t("privacy.data.deleted"));
    m_doneRow->setVisible(model.hasDeletedPersonal() && failures.isEmpty() && !model.hasPersonalData());

    m_busyRow->setVisible(model.isBusy());
    m_deletePersonal->setEnabled(model.hasPersonalData());
    m_deleteReferences->setEnabled(model.hasReferenceData() && !model.isBusy());
}

void PrivacyCenterView::confirm(bool personal)
{
    if (m_confirmation)
        return;
    QMessageBox* alert = kit::alert(
        this, QMessageBox::Warning, [] { return t("privacy.title"); },
        [personal] { return t(personal ? "privacy.data.confirmPersonal" : "privacy.data.confirmReferences"); },
        QStringLiteral("privacyConfirmation"));
    QPushButton* remove = kit::addButton(alert, "privacy.data.delete", QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    QPushButton* cancel = kit::addButton(alert, "cancel", QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    // Nothing is deleted by a stray Return: the safe answer is the default.
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    connect(remove, &QPushButton::clicked, this, [this, personal] {
        if (personal)
            m_model->deletePersonal();
        else
            m_model->deleteReferences();
    });
    m_confirmation = alert;
    alert->open();
}

} // namespace sorvid
