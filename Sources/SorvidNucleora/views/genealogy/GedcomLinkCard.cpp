#include "views/genealogy/GedcomLinkCard.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/genealogy/TreeLink.h"
#include "platform/text/Format.h"
#include "state/genealogy/GedcomModel.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/FileChooser.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace sorvid {

namespace {

constexpr int spacing = 10;

QVBoxLayout* boxOf(QWidget* widget)
{
    return static_cast<QVBoxLayout*>(widget->layout());
}

} // namespace

GedcomLinkCard::GedcomLinkCard(GedcomModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_explain(new kit::Label({}, kit::TextStyle::callout))
    , m_import(kit::translatedButton("tree.import", QStringLiteral("square.and.arrow.down")))
    , m_linked(new kit::Label({}, kit::TextStyle::body))
    , m_unlink(kit::translatedButton("tree.unlink"))
    , m_carriers(kit::column({}, 6))
    , m_search(new QLineEdit)
    , m_results(kit::column({}, 2))
    , m_loaded(new kit::Label({}, kit::TextStyle::caption))
    , m_replace(kit::translatedButton("tree.replace"))
    , m_error(new kit::Label({}, kit::TextStyle::caption))
{
    m_explain->wrap();
    m_linked->bold()->wrap();
    m_linked->setObjectName(QStringLiteral("treeLinked"));
    m_loaded->secondary();
    m_error->wrap()->tinted(kit::Tint::orange)->selectable();
    m_error->setObjectName(QStringLiteral("treeError"));
    kit::smallControl(m_unlink);
    kit::smallControl(m_replace);
    m_search->setObjectName(QStringLiteral("treeSearch"));
    m_search->setClearButtonEnabled(true);
    m_import->setObjectName(QStringLiteral("treeImport"));
    m_replace->setObjectName(QStringLiteral("treeReplace"));
    m_unlink->setObjectName(QStringLiteral("treeUnlink"));

    const int iconSize = QFontMetrics(kit::Theme::current().font(kit::TextStyle::body)).height();
    auto* linkIcon = kit::symbolLabel(
        QStringLiteral("link"), [] { return kit::Theme::current().text(); }, iconSize);
    m_linkedRow = kit::row({linkIcon, kit::grow(m_linked), m_unlink}, 8);
    m_loadedRow = kit::row({kit::grow(m_loaded), m_replace}, 8);

    auto* content = kit::column({m_explain, kit::aligned(m_import, Qt::AlignLeft), m_linkedRow, m_carriers, m_search,
                                 m_results, m_loadedRow, m_error},
                                spacing);
    m_card = new kit::CardBox(QString(), QStringLiteral("tree"), kit::Tint::green, content);
    setLayout(kit::vbox({m_card}, 0));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    connect(m_import, &QPushButton::clicked, this, &GedcomLinkCard::chooseTree);
    connect(m_replace, &QPushButton::clicked, this, &GedcomLinkCard::chooseTree);
    connect(m_unlink, &QPushButton::clicked, this, [this] {
        PersonProfile draft = m_draft;
        draft.gedcomID.clear();
        edit(draft);
    });
    connect(m_search, &QLineEdit::textChanged, this, &GedcomLinkCard::refreshResults);
    connect(&m_model, &GedcomModel::changed, this, &GedcomLinkCard::refresh);
    kit::onLanguageChanged(this, [this] {
        m_card->setTitle(t("tree.title"));
        m_explain->setText(t("tree.explain"));
        m_search->setPlaceholderText(t("tree.search"));
        m_search->setAccessibleName(t("tree.search"));
        refresh();
    });
}

void GedcomLinkCard::setPerson(const QString& owner, const PersonProfile& draft)
{
    m_owner = owner;
    m_draft = draft;
    m_search->clear();
    refresh();
}

void GedcomLinkCard::edit(const PersonProfile& draft)
{
    m_draft = draft;
    refresh();
    Q_EMIT draftEdited(m_draft);
}

void GedcomLinkCard::chooseTree()
{
    kit::chooseExistingFile(this, t("tree.import"), {},
                            [this](const std::filesystem::path& file) { m_model.importFile(file); });
}

void GedcomLinkCard::refresh()
{
    const std::shared_ptr<const GedcomTree> tree = m_model.tree();
    const GedcomTree::Individual* linked = tree ? TreeLink::linkedIndividual(*tree, m_draft) : nullptr;
    m_explain->setVisible(!tree);
    m_import->setVisible(!tree);
    m_linkedRow->setVisible(linked);
    m_carriers->setVisible(linked);
    // A link to an id this tree does not hold reads as not linked; the id stays until the user acts.
    m_searching = tree && !linked;
    m_search->setVisible(m_searching);
    m_results->setVisible(m_searching);
    m_loadedRow->setVisible(bool(tree));
    if (tree)
        m_loaded->setText(
            formatText(tCounted("tree.loaded", double(tree->individuals.size())), {int(tree->individuals.size())}));
    m_linked->setText(linked ? linked->label() : QString());
    m_error->setVisible(m_model.error().has_value());
    m_error->setText(localizedFailure(m_model.error().value_or(QString())));
    refreshCarriers();
    refreshResults();
}

void GedcomLinkCard::refreshResults()
{
    kit::clearLayout(m_results->layout());
    const std::shared_ptr<const GedcomTree> tree = m_model.tree();
    if (!tree || !m_searching)
        return;
    for (const GedcomTree::Individual& individual : TreeLink::search(*tree, m_search->text())) {
        auto* result = kit::button(individual.label(), {}, kit::ButtonKind::link);
        connect(result, &QPushButton::clicked, this, [this, individual] {
            const PersonProfile draft = TreeLink::link(m_draft, individual, m_owner);
            m_search->blockSignals(true);
            m_search->clear();
            m_search->blockSignals(false);
            edit(draft);
        });
        kit::addItems(boxOf(m_results), {kit::aligned(result, Qt::AlignLeft)});
    }
}

void GedcomLinkCard::refreshCarriers()
{
    kit::clearLayout(m_carriers->layout());
    const std::shared_ptr<const GedcomTree> tree = m_model.tree();
    const GedcomTree::Individual* linked = tree ? TreeLink::linkedIndividual(*tree, m_draft) : nullptr;
    if (!linked)
        return;
    const auto block = [&](std::string_view key, bool paternal) {
        const GedcomTree::LineCarriers carriers = tree->lineCarriers(linked->id, paternal);
        const QString text =
            !paternal && !TreeLink::hasKnownForemother(*tree, carriers)
                ? t("tree.mtCarriers.noMother")
                : formatText(tCounted(key, double(carriers.carriers.size())),
                             {int(carriers.carriers.size()), TreeLink::founderLabel(*tree, carriers.founder)});
        auto* heading = new kit::Label(text, kit::TextStyle::subheadline);
        heading->bold()->wrap()->selectable();
        kit::addItems(boxOf(m_carriers), {heading});
        const QStringList testers = TreeLink::possibleTesters(*tree, carriers.carriers);
        if (testers.isEmpty())
            return;
        auto* list = new kit::Label(t("tree.possibleTesters") + QLatin1Char(' ') + testers.join(QStringLiteral(", ")),
                                    kit::TextStyle::caption);
        list->wrap()->selectable();
        kit::addItems(boxOf(m_carriers), {list});
    };
    if (linked->sex == PersonSex::male)
        block("tree.yCarriers", true);
    block("tree.mtCarriers", false);
}

QList<QPushButton*> GedcomLinkCard::resultButtons() const
{
    return m_results->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
}

QStringList GedcomLinkCard::carrierTexts() const
{
    QStringList texts;
    for (auto* label : m_carriers->findChildren<kit::Label*>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
    return texts;
}

QString GedcomLinkCard::linkedText() const
{
    return m_linkedRow->isVisibleTo(this) ? m_linked->text() : QString();
}

} // namespace sorvid
