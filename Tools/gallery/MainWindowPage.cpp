// The main window: on an empty data folder, and on the sample family with the first file selected, and while
// that file loads (a reader that stops at 42 % until it is cancelled).

#include "Gallery.h"
#include "MainPage.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/detail/GenomicDetailView.h"
#include "views/shell/DetailPane.h"
#include "views/shell/MainWindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

namespace sorvid::gallery {

namespace {

class HeldReader : public DNAContentReader {
public:
    LoadedContent read(const std::filesystem::path&, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override
    {
        progress(0.42);
        while (!isCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        throw FileStreamingError::cancelled();
    }
};

DNAFileAnalyzer::ReaderChoice heldReads()
{
    return [](const std::filesystem::path&) -> const DNAContentReader& {
        static const HeldReader reader;
        return reader;
    };
}

QWidget* mainEmpty(const Context&)
{
    // An empty folder of its own, so that no remembered folder fills the list.
    static QTemporaryDir empty;
    return new MainPage(empty.path().toStdString());
}

QWidget* mainSelected(const Context& context)
{
    return new MainPage(context.dataFolder);
}

QWidget* mainLoading(const Context& context)
{
    auto* page = new MainPage(context.dataFolder, heldReads());
    // Once the scan has selected the first file, start reading it.
    QObject::connect(&page->analyzer(), &DNAFileAnalyzer::selectionChanged, page, [page] {
        const auto& selected = page->analyzer().selected();
        if (selected && !page->analyzer().isLoadingFile())
            page->analyzer().loadFile(*selected);
    });
    // The progress card stands below the guide and the next steps: scroll it into view once laid out.
    QObject::connect(&page->analyzer(), &DNAFileAnalyzer::fileLoadingChanged, page, [page] {
        QTimer::singleShot(50, page, [page] {
            GenomicDetailView* detail = page->window().detailPane()->detailView();
            if (detail && detail->loadSlot() == GenomicDetailView::LoadSlot::loading)
                detail->ensureWidgetVisible(detail->loadSection(), 0, 200);
        });
    });
    return page;
}

QWidget* mainDrop(const Context& context)
{
    auto* page = new MainPage(context.dataFolder);
    // A folder dragged over the window.
    static QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(context.dataFolder.string()))});
    QTimer::singleShot(200, page, [page] {
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&page->window(), &enter);
    });
    return page;
}

} // namespace

SORVID_GALLERY_PAGE("main-drop", 1280, 800, mainDrop);
SORVID_GALLERY_PAGE("main-empty", 1280, 800, mainEmpty);
SORVID_GALLERY_PAGE("main-selected", 1280, 800, mainSelected);
SORVID_GALLERY_PAGE("main-loading", 1280, 800, mainLoading);

} // namespace sorvid::gallery
