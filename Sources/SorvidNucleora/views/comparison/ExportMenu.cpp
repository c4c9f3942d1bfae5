#include "views/comparison/ExportMenu.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/files/ChosenTarget.h"
#include "platform/tasks/Error.h"
#include "views/kit/Alert.h"
#include "views/kit/Buttons.h"
#include "views/kit/FileChooser.h"
#include "views/kit/Icons.h"
#include "views/kit/Text.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

namespace sorvid {

using namespace kit;

ExportMenu::ExportMenu(std::vector<Entry> tables, QWidget* parent)
    : QPushButton(parent)
    , m_tables(std::move(tables))
{
    setObjectName(QStringLiteral("exportMenu"));
    setIcon(kit::icon(QStringLiteral("square.and.arrow.up")));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMenu(new QMenu(this));
    onLanguageChanged(this, [this] {
        setButtonText(this, t("export.title"));
        rebuildMenu();
    });
}

ExportMenu::~ExportMenu()
{
    // The chooser belongs to the window, so it would outlive the menu and offer to save a pair that is
    // no longer shown; the alert is the menu's own child but is closed here alike.
    delete m_chooser;
    delete m_alert;
}

void ExportMenu::rebuildMenu()
{
    QMenu* top = menu();
    top->clear();
    for (std::size_t i = 0; i < m_tables.size(); ++i) {
        QMenu* sub = top->addMenu(literalButtonText(t(m_tables[i].key)));
        for (const DelimitedTable::Format format : allDelimitedFormats) {
            QAction* action = sub->addAction(buttonTitle(format));
            action->setObjectName(QString::fromStdString(m_tables[i].key) + u'.' + rawValue(format));
            connect(action, &QAction::triggered, this, [this, i, format] { save(i, format); });
        }
    }
}

void ExportMenu::save(std::size_t index, DelimitedTable::Format format)
{
    if (index >= m_tables.size() || m_chooser)
        return;
    const QString suggested = m_tables[index].name + u'.' + rawValue(format);
    const QString filter =
        format == DelimitedTable::Format::csv ? QStringLiteral("CSV (*.csv)") : QStringLiteral("TSV (*.tsv *.tab)");
    m_chooser = chooseSaveFile(this, suggested, {filter}, [this, index, format](const std::filesystem::path& path) {
        write(index, format, path);
    });
}

void ExportMenu::write(std::size_t index, DelimitedTable::Format format, const std::filesystem::path& path)
{
    if (index >= m_tables.size())
        return;
    try {
        ChosenTarget::write(path, m_tables[index].table.data(format));
    } catch (const Error& error) {
        delete m_alert;
        QMessageBox* alert = kit::alert(
            this, QMessageBox::Warning, [] { return t("export.title"); },
            [description = error.description()] { return localizedFailure(description); },
            QStringLiteral("exportAlert"));
        alert->setDefaultButton(kit::addButton(alert, "ok", QMessageBox::AcceptRole));
        m_alert = alert;
        alert->open();
    }
}

} // namespace sorvid
