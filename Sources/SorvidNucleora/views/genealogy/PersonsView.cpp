#include "views/genealogy/PersonsView.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/genealogy/PersonCoverage.h"
#include "platform/text/TextUtil.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/genealogy/GedcomModel.h"
#include "state/genealogy/PersonProfileStore.h"
#include "views/genealogy/GedcomLinkCard.h"
#include "views/genealogy/PedigreeCoverageView.h"
#include "views/genealogy/TreeCheckCard.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Form.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace sorvid {

namespace {

constexpr int padding = 20;
constexpr int listWidth = 190;
constexpr int labelWidth = 130;
constexpr int fieldWidth = 300;
constexpr int notesHeight = 84;
/// Typing is stored once it has paused this long.
constexpr int saveDelayMilliseconds = 600;
constexpr PersonSex sexes[] = {PersonSex::unknown, PersonSex::male, PersonSex::female};

/// A form row: the label in a column of its own width, the field after it at its own width.
QWidget* fieldRow(std::string_view key, QWidget* field, bool fill = false)
{
    auto* label = kit::translated(key, kit::TextStyle::body);
    label->setFixedWidth(labelWidth);
    label->wrap();
    label->setBuddy(field);
    if (fill)
        return kit::row({kit::aligned(label, Qt::AlignTop), kit::grow(field)}, 16);
    return kit::row({kit::aligned(label, Qt::AlignVCenter), field, kit::stretch()}, 16);
}

} // namespace

PersonsView::PersonsView(DNAFileAnalyzer& analyzer, QWidget* parent)
    : PersonsView(analyzer, PersonProfileStore::shared(), GedcomModel::shared(), parent)
{
}

PersonsView::PersonsView(DNAFileAnalyzer& analyzer, PersonProfileStore& profiles, GedcomModel& tree, QWidget* parent)
    : QWidget(parent)
    , m_analyzer(analyzer)
    , m_profiles(profiles)
    , m_tree(tree)
    , m_saveTimer(new QTimer(this))
    , m_list(new QListWidget)
    , m_pages(new QStackedWidget)
    , m_empty(new kit::Label({}, kit::TextStyle::body))
    , m_title(new kit::Label({}, kit::TextStyle::title2))
    , m_storeError(new kit::Label({}, kit::TextStyle::caption))
    , m_name(new QLineEdit)
    , m_sex(new QComboBox)
    , m_relation(new QLineEdit)
    , m_birthYear(new QLineEdit)
    , m_notes(new QPlainTextEdit)
    , m_pedigree(new PedigreeCoverageView)
    , m_suggestions(kit::column({}, 6))
    , m_linkCard(new GedcomLinkCard(tree))
    , m_checkCard(new TreeCheckCard(
          analyzer, [this] { return m_owners; }, tree, profiles))
    , m_report(kit::translatedButton("report.create", QStringLiteral("doc.richtext")))
    , m_close(kit::translatedButton("close"))
{
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(saveDelayMilliseconds);
    connect(m_saveTimer, &QTimer::timeout, this, &PersonsView::storeDraft);

    m_list->setObjectName(QStringLiteral("personList"));
    m_list->setFixedWidth(listWidth);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setIconSize(QSize(18, 18));
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < m_owners.size())
            select(m_owners[row]);
    });

    m_empty->wrap()->secondary();
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setObjectName(QStringLiteral("personEmpty"));
    m_title->bold()->wrap();
    m_storeError->wrap()->tinted(kit::Tint::orange)->selectable();
    m_storeError->setObjectName(QStringLiteral("personStoreError"));

    for (QLineEdit* field : {m_name, m_relation, m_birthYear}) {
        field->setFixedWidth(fieldWidth);
        connect(field, &QLineEdit::textEdited, this, &PersonsView::edited);
    }
    m_name->setObjectName(QStringLiteral("personName"));
    m_relation->setObjectName(QStringLiteral("personRelation"));
    m_birthYear->setObjectName(QStringLiteral("personBirthYear"));
    m_birthYear->setFixedWidth(90);
    m_birthYear->setMaxLength(4);
    m_sex->setObjectName(QStringLiteral("personSex"));
    m_sex->setMinimumWidth(160);
    connect(m_sex, &QComboBox::activated, this, &PersonsView::edited);
    m_notes->setObjectName(QStringLiteral("personNotes"));
    m_notes->setFixedHeight(notesHeight);
    m_notes->setTabChangesFocus(true);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            edited();
    });

    auto* profile = new kit::FormSection;
    profile->addRow(fieldRow("person.name", m_name));
    profile->addRow(fieldRow("person.sex", m_sex));
    profile->addRow(fieldRow("person.relation", m_relation));
    profile->addRow(fieldRow("person.birthYear", m_birthYear));
    profile->addRow(fieldRow("person.notes", m_notes, true));
    m_report->setObjectName(QStringLiteral("personReport"));
    connect(m_report, &QPushButton::clicked, this, &PersonsView::requestReport);
    auto* reportHint = kit::translated("report.hint", kit::TextStyle::callout);
    reportHint->wrap()->secondary();
    profile->addRow(kit::row({kit::aligned(m_report, Qt::AlignVCenter), kit::grow(reportHint)}, 12));

    auto* linesExplain = kit::translated("person.lines.explain", kit::TextStyle::callout);
    linesExplain->wrap()->secondary();
    auto* lines = new kit::CardBox(QString(), QStringLiteral("person.3"), kit::Tint::blue,
                                   kit::column({linesExplain, m_pedigree}, 12));
    auto* suggestions = new kit::CardBox(QString(), QStringLiteral("lightbulb.fill"), kit::Tint::yellow, m_suggestions);

    auto* detail =
        kit::column({m_title, profile, m_storeError, lines, suggestions, m_linkCard, m_checkCard, kit::stretch()}, 16,
                    QMargins(4, 0, 12, 12));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every part of the profile holds a control that Tab reaches and the page scrolls to; the scroll area
    // itself would be a stop that shows nothing. The page keys reach it from the field that has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(detail);
    m_pages->addWidget(kit::column({kit::stretch(), m_empty, kit::stretch()}, 0, kit::margins(40)));
    m_pages->addWidget(scroll);

    const int titleSize = QFontMetrics(kit::Theme::current().font(kit::TextStyle::title2)).height();
    auto* icon = kit::symbolLabel(
        QStringLiteral("person.text.rectangle"), [] { return kit::Theme::current().text(); }, titleSize);
    auto* heading = kit::translated("person.title", kit::TextStyle::title2);
    heading->bold();
    kit::setCancelAction(m_close);
    connect(m_close, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });

    auto* listPanel = new kit::RoundedPanel;
    listPanel->setFill([] { return kit::Theme::current().controlBackground(); });
    listPanel->setLayout(kit::vbox({m_list}, 0, kit::margins(6)));
    setLayout(kit::vbox({kit::row({icon, heading, kit::stretch(), m_close}, 8),
                         kit::grow(kit::row({listPanel, kit::grow(m_pages)}, 16))},
                        16, kit::margins(padding)));

    connect(m_linkCard, &GedcomLinkCard::draftEdited, this, [this](const PersonProfile& draft) {
        m_draft = draft;
        showPerson();
        storeDraft();
    });
    connect(&m_profiles, &PersonProfileStore::changed, this, [this] {
        m_storeError->setVisible(m_profiles.error().has_value());
        m_storeError->setText(localizedFailure(m_profiles.error().value_or(QString())));
    });
    connect(&m_analyzer, &DNAFileAnalyzer::overviewChanged, this, &PersonsView::refreshOwners);
    kit::onLanguageChanged(this, [this, lines, suggestions, profile] {
        profile->setTitle(t("person.profile"));
        lines->setTitle(t("person.lines"));
        suggestions->setTitle(t("person.suggestions"));
        m_relation->setPlaceholderText(t("person.relation.prompt"));
        m_name->setAccessibleName(t("person.name"));
        m_sex->setAccessibleName(t("person.sex"));
        m_relation->setAccessibleName(t("person.relation"));
        m_birthYear->setAccessibleName(t("person.birthYear"));
        m_notes->setAccessibleName(t("person.notes"));
        m_list->setAccessibleName(t("person.title"));
        m_filling = true;
        m_sex->clear();
        for (PersonSex sex : sexes)
            m_sex->addItem(t(QStringLiteral("person.sex.") + rawText(sex)));
        m_filling = false;
        showPerson();
    });
    refreshOwners();
}

PersonsView::~PersonsView()
{
    storeDraft();
}

QStringList PersonsView::ownersOf(const DNAFileAnalyzer& analyzer)
{
    QSet<QString> seen;
    QStringList owners;
    for (const DNAFileSummary& file : analyzer.overview().files)
        if (!file.owner.isEmpty() && !seen.contains(file.owner)) {
            seen.insert(file.owner);
            owners << file.owner;
        }
    std::stable_sort(owners.begin(), owners.end(), naturalLess);
    return owners;
}

void PersonsView::refreshOwners()
{
    const QStringList owners = ownersOf(m_analyzer);
    if (owners == m_owners && m_list->count() == owners.size())
        return;
    m_owners = owners;
    const QString keep = m_owner;
    m_list->blockSignals(true);
    m_list->clear();
    for (const QString& owner : m_owners) {
        auto* item =
            new QListWidgetItem(kit::icon(QStringLiteral("person.fill")), m_profiles.profile(owner).displayName);
        item->setToolTip(owner);
        m_list->addItem(item);
    }
    m_list->blockSignals(false);
    if (m_owners.contains(keep)) {
        m_list->setCurrentRow(int(m_owners.indexOf(keep)));
    } else {
        m_owner.clear();
        m_draft = {};
    }
    showPerson();
}

void PersonsView::select(const QString& owner)
{
    if (owner == m_owner)
        return;
    storeDraft();
    m_owner = m_owners.contains(owner) ? owner : QString();
    m_draft = m_owner.isEmpty() ? PersonProfile{} : m_profiles.profile(m_owner);
    m_list->blockSignals(true);
    m_list->setCurrentRow(m_owner.isEmpty() ? -1 : int(m_owners.indexOf(m_owner)));
    m_list->blockSignals(false);
    m_linkCard->setPerson(m_owner, m_draft);
    showPerson();
}

void PersonsView::showPerson()
{
    if (m_owner.isEmpty()) {
        m_empty->setText(t(m_owners.isEmpty() ? "person.none" : "person.choose"));
        m_pages->setCurrentIndex(0);
        return;
    }
    m_pages->setCurrentIndex(1);
    m_filling = true;
    m_title->setText(PersonProfileStore::shownName(m_owner, m_draft));
    if (m_name->text() != m_draft.displayName)
        m_name->setText(m_draft.displayName);
    m_sex->setCurrentIndex(int(std::find(std::begin(sexes), std::end(sexes), m_draft.sex) - std::begin(sexes)));
    if (m_relation->text() != m_draft.relation)
        m_relation->setText(m_draft.relation);
    if (m_birthYear->text() != m_draft.birthYear)
        m_birthYear->setText(m_draft.birthYear);
    if (m_notes->toPlainText() != m_draft.notes)
        m_notes->setPlainText(m_draft.notes);
    m_filling = false;
    m_storeError->setVisible(m_profiles.error().has_value());
    m_storeError->setText(localizedFailure(m_profiles.error().value_or(QString())));
    refreshCoverage();
}

void PersonsView::refreshCoverage()
{
    const PersonCoverage coverage(m_owner, m_analyzer.overview().files);
    m_pedigree->setCoverage(coverage, m_draft.sex);
    kit::clearLayout(m_suggestions->layout());
    for (const QString& key : coverage.suggestions(m_draft.sex)) {
        auto* bullet = new kit::Label(QStringLiteral("\u2022"), kit::TextStyle::callout);
        bullet->tinted(kit::Tint::yellow)->bold();
        auto* text = new kit::Label(t(key), kit::TextStyle::callout);
        text->wrap()->selectable();
        text->setProperty("suggestionKey", key);
        kit::addItems(static_cast<QBoxLayout*>(m_suggestions->layout()),
                      {kit::row({kit::aligned(bullet, Qt::AlignTop), kit::grow(text)}, 8)});
    }
}

void PersonsView::edited()
{
    if (m_filling || m_owner.isEmpty())
        return;
    m_draft.displayName = m_name->text();
    const int sex = m_sex->currentIndex();
    m_draft.sex = sex >= 0 && sex < int(std::size(sexes)) ? sexes[sex] : PersonSex::unknown;
    m_draft.relation = m_relation->text();
    m_draft.birthYear = m_birthYear->text().trimmed();
    m_draft.notes = m_notes->toPlainText();
    m_title->setText(PersonProfileStore::shownName(m_owner, m_draft));
    m_linkCard->setPerson(m_owner, m_draft);
    refreshCoverage();
    m_saveTimer->start();
}

void PersonsView::storeDraft()
{
    m_saveTimer->stop();
    if (m_owner.isEmpty())
        return;
    m_profiles.setProfile(m_owner, m_draft);
    if (QListWidgetItem* item = m_list->item(int(m_owners.indexOf(m_owner))))
        item->setText(m_profiles.profile(m_owner).displayName);
}

void PersonsView::requestReport()
{
    if (m_owner.isEmpty())
        return;
    storeDraft();
    m_analyzer.setReportOwner(m_owner);
}

QStringList PersonsView::suggestions() const
{
    QStringList texts;
    for (auto* label : m_suggestions->findChildren<kit::Label*>())
        if (label->property("suggestionKey").isValid())
            texts << label->text();
    return texts;
}

QString PersonsView::emptyText() const
{
    return m_pages->currentIndex() == 0 ? m_empty->text() : QString();
}

} // namespace sorvid
