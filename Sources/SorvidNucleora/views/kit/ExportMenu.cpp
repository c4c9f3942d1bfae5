#include "views/kit/ExportMenu.h"

#include "engine/content/Localization.h"
#include "platform/files/AtomicFile.h"
#include "platform/tasks/Error.h"
#include "views/kit/Icons.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace sorvid::kit {

namespace {

std::optional<std::filesystem::path> platformSavePanel(QWidget* owner, DelimitedTable::Format format,
                                                       const QString& proposedName)
{
    const QString filter =
        format == DelimitedTable::Format::csv ? QStringLiteral("CSV (*.csv)") : QStringLiteral("TSV (*.tsv)");
    const QString path = QFileDialog::getSaveFileName(owner, t("export.title"), proposedName, filter);
    if (path.isEmpty())
        return std::nullopt;
    return std::filesystem::path(path.toStdString());
}

} // namespace

ExportMenu::SaveChooser& ExportMenu::chooser()
{
    static SaveChooser current = platformSavePanel;
    return current;
}

ExportMenu::ExportMenu(QWidget* parent)
    : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMenu(new QMenu(this));
    const auto refreshIcon = [this] { setIcon(kit::icon(QStringLiteral("square.and.arrow.up"))); };
    refreshIcon();
    connect(&Theme::current(), &Theme::changed, this, refreshIcon);
    onLanguageChanged(this, [this] {
        setText(literalButtonText(t("export.title")));
        setAccessibleName(t("export.title"));
        rebuildMenu();
    });
}

void ExportMenu::setEntries(std::vector<ExportEntry> entries)
{
    m_entries = std::move(entries);
    rebuildMenu();
}

void ExportMenu::rebuildMenu()
{
    QMenu* top = menu();
    top->clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        QMenu* sub = top->addMenu(literalButtonText(t(m_entries[i].key)));
        for (const DelimitedTable::Format format : DelimitedTable::allFormats)
            connect(sub->addAction(DelimitedTable::buttonTitle(format)), &QAction::triggered, this,
                    [this, i, format] { save(i, format); });
    }
}

void ExportMenu::save(std::size_t entry, DelimitedTable::Format format)
{
    if (entry >= m_entries.size())
        return;
    const ExportEntry& chosen = m_entries[entry];
    const auto path =
        chooser()(window(), format, chosen.fileName + QLatin1Char('.') + DelimitedTable::rawValue(format));
    if (!path)
        return;
    try {
        writeFileAtomically(*path, chosen.table().data(format));
    } catch (const Error& error) {
        // Window-modal and not blocking, so that the window goes on redrawing behind the alert.
        auto* box =
            new QMessageBox(QMessageBox::Warning, t("export.title"), error.description(), QMessageBox::Ok, window());
        box->setObjectName(QStringLiteral("exportFailure"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        box->button(QMessageBox::Ok)->setText(literalButtonText(t("ok")));
        box->open();
    }
}

} // namespace sorvid::kit
