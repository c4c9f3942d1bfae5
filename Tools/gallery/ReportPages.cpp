// Gallery pages of the family report: the report alert that names the analyses that failed while the
// report was still written (here an mtDNA sequence of unknown bases only, which cannot be aligned).

#include "Gallery.h"
#include "MainPage.h"
#include "views/genealogy/FamilyReportRunner.h"
#include "views/kit/PDFExport.h"
#include "views/shell/MainWindow.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace sorvid::gallery {

namespace {

QWidget* reportFailures(const Context&)
{
    const std::filesystem::path folder = temporaryFolder("family-report") / "data";
    const QByteArray header = "# rsid\tchromosome\tposition\tgenotype\n";
    QByteArray calls = header;
    for (int i = 0; i < 400; ++i)
        calls += "rs" + QByteArray::number(1000 + i) + "\t1\t" + QByteArray::number(10000 * (i + 1)) + "\tAG\n";
    writeText(folder / "Anna" / "genome_Anna_v5.txt", calls.toStdString());
    writeText(folder / "Ben" / "genome_Ben_v5.txt", calls.toStdString());
    writeText(folder / "Carl" / "genome_Carl_v5.txt", calls.toStdString());
    writeText(folder / "Anna" / "Anna_mtDNA.fasta", ">Anna mtDNA\n" + std::string(16569, 'N') + "\n");

    auto* page = new MainPage(folder);
    DNAFileAnalyzer& analyzer = page->analyzer();
    analyzer.loadDefaultData(); // the window would on its first showing
    waitFor([&] { return !analyzer.isLoading() && analyzer.overview().files.size() == 4; });
    kit::setReportRevealer([](const std::filesystem::path&) {});
    FamilyReportRunner* runner = page->window().familyReport();
    runner->write(QStringLiteral("Anna"), folder.parent_path() / "DNA-Anna.pdf");
    waitFor([runner] { return !runner->isRunning() && runner->alert(); });
    // The alert is a window of its own over the main window; the page shows its like alone.
    QMessageBox* alert = runner->alert();
    if (!alert)
        return page;
    auto* shown = new QMessageBox(alert->icon(), alert->windowTitle(), alert->text());
    shown->setTextFormat(Qt::PlainText);
    for (QAbstractButton* button : alert->buttons())
        shown->addButton(button->text(), alert->buttonRole(button));
    page->deleteLater();
    return shown;
}

} // namespace

SORVID_GALLERY_PAGE("family-report-failures", 620, 260, reportFailures);

} // namespace sorvid::gallery
