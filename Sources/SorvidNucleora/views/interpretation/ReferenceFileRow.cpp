#include "views/interpretation/ReferenceFileRow.h"

#include "engine/content/Localization.h"
#include "views/kit/Buttons.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QProgressBar>
#include <QPushButton>

namespace sorvid {

using namespace kit;

namespace {

constexpr int barHeight = 8;
constexpr int checkSize = 14;

QPushButton* smallButton(std::string_view key, const QString& symbol = {})
{
    QPushButton* b = translatedButton(key, symbol);
    smallControl(b);
    return b;
}

} // namespace

ReferenceFileRow::ReferenceFileRow(std::string downloadKey, Actions actions, QWidget* leading, QWidget* parent)
    : QWidget(parent)
    , m_download(smallButton(downloadKey, QStringLiteral("arrow.down.circle")))
    , m_import(smallButton("hg.y.import"))
    , m_remove(smallButton("hg.y.remove"))
{
    auto* bar = new QProgressBar;
    bar->setRange(0, 0); // no share to show: downloads and imports of these files report none
    bar->setTextVisible(false);
    bar->setFixedWidth(busyBarWidth);
    bar->setMaximumHeight(barHeight);
    m_spinner = bar;
    QLabel* check = symbolLabel(
        QStringLiteral("checkmark.circle.fill"), [] { return Theme::current().tint(Tint::green); }, checkSize);
    auto* installed = translated("refdata.installed", TextStyle::caption);
    installed->tinted(Tint::green);
    m_installed = row({check, installed}, 4);
    // The two buttons go on a second line where a language's longer labels leave them no room beside the
    // subject, rather than pushing the row past the card's edge.
    m_missing = flow({m_download, m_import}, 8);

    auto* layout = hbox({}, 10);
    if (leading)
        layout->addWidget(leading);
    addItems(layout, {m_spinner, m_installed, m_remove, m_missing, stretch()});
    setLayout(layout);

    connect(m_download, &QPushButton::clicked, this, [run = actions.download] { run(); });
    connect(m_import, &QPushButton::clicked, this, [run = actions.importFile] { run(); });
    connect(m_remove, &QPushButton::clicked, this, [run = actions.remove] { run(); });
}

void ReferenceFileRow::setSubject(const QString& name)
{
    m_spinner->setAccessibleName(name);
    for (QPushButton* b : {m_download, m_import, m_remove})
        b->setAccessibleDescription(name);
}

void ReferenceFileRow::show(bool installed, bool busy)
{
    m_spinner->setVisible(busy);
    m_installed->setVisible(!busy && installed);
    m_remove->setVisible(!busy && installed);
    m_missing->setVisible(!busy && !installed);
}

} // namespace sorvid
