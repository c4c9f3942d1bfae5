#include "views/bigy/BigYExplanationView.h"

#include "views/kit/Disclosure.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {
constexpr int sectionSpacing = 18;
constexpr int partSpacing = 8;
constexpr int columnSpacing = 14;
constexpr int rowSpacing = 6;

Label* paragraph(const QString& text)
{
    return (new Label(text, TextStyle::callout))->wrap()->selectable();
}
} // namespace

BigYExplanationView::BigYExplanationView(std::vector<BigYExplanationSection> sections, QWidget* parent)
    : QWidget(parent)
    , m_sections(std::move(sections))
{
    auto* layout = vbox({}, sectionSpacing);
    for (const BigYExplanationSection& section : m_sections)
        layout->addWidget(sectionBlock(section));
    setLayout(layout);
}

QWidget* BigYExplanationView::sectionBlock(const BigYExplanationSection& section)
{
    auto* block = new QWidget;
    block->setObjectName(section.id);
    auto* layout = vbox({(new Label(section.title, TextStyle::headline))->wrap()->selectable()}, partSpacing);
    for (const QString& text : section.paragraphs)
        layout->addWidget(paragraph(text));

    if (!section.tableRows.empty()) {
        auto* grid = new QWidget;
        grid->setObjectName(QStringLiteral("table"));
        auto* cells = new QGridLayout(grid);
        cells->setContentsMargins(0, 2, 0, 2);
        cells->setHorizontalSpacing(columnSpacing);
        cells->setVerticalSpacing(rowSpacing);
        for (int c = 0; c < section.tableHeaders.size(); ++c)
            cells->addWidget(
                (new Label(section.tableHeaders[c], TextStyle::caption))->bold()->secondary()->selectable(), 0, c,
                Qt::AlignLeft | Qt::AlignTop);
        for (std::size_t r = 0; r < section.tableRows.size(); ++r) {
            const QStringList& row = section.tableRows[r];
            for (int c = 0; c < row.size(); ++c)
                // Without a horizontal alignment the cell fills its column, so that wrapped text gets the
                // height its column's width needs instead of being cut at the width of its first words.
                cells->addWidget(paragraph(row[c]), int(r) + 1, c, Qt::AlignTop);
        }
        for (const int column : section.wideColumns())
            cells->setColumnStretch(column, 1);
        layout->addWidget(grid);
    }

    for (const QString& text : section.closing)
        layout->addWidget(paragraph(text));

    if (!section.source.isEmpty()) {
        auto* header = translated("bigy.x.why", TextStyle::caption);
        auto* source = (new Label(section.source, TextStyle::caption))->secondary()->wrap()->selectable();
        auto* note = new DisclosureGroup(header, source);
        note->setObjectName(QStringLiteral("source"));
        note->setExpanded(false);
        layout->addWidget(note);
    }
    block->setLayout(layout);
    return block;
}

QWidget* BigYExplanationView::block(const QString& id) const
{
    for (QWidget* child : findChildren<QWidget*>(id, Qt::FindDirectChildrenOnly))
        return child;
    return nullptr;
}

QWidget* BigYExplanationView::table(const QString& id) const
{
    QWidget* section = block(id);
    return section ? section->findChild<QWidget*>(QStringLiteral("table"), Qt::FindDirectChildrenOnly) : nullptr;
}

DisclosureGroup* BigYExplanationView::sourceNote(const QString& id) const
{
    QWidget* section = block(id);
    return section ? section->findChild<DisclosureGroup*>(QStringLiteral("source"), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

} // namespace sorvid
