// sorvid-preview: shows the preview page of one file in a window, or prints it with --html. File managers
// offer it for BAM, BED and FASTA files through its desktop entry.

#include "PreviewBuilder.h"

#include <QApplication>
#include <QFileInfo>
#include <QPalette>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

// The page's body margin, in pixels.
constexpr int bodyMargin = 24;

int usage()
{
    std::fputs("usage: sorvid-preview [--html] FILE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool printOnly = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--html") == 0) {
            printOnly = true;
        } else if (file == nullptr) {
            file = argv[i];
        } else {
            return usage();
        }
    }
    if (file == nullptr) {
        return usage();
    }
    const std::filesystem::path path(file);
    const std::string page = PreviewBuilder::html(path);
    if (printOnly) {
        std::cout << page;
        std::cout.flush();
        return std::cout ? 0 : 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sorvid-preview"));
    QTextBrowser browser;
    // The page is drawn in its own light colours whatever the desktop's theme.
    QPalette palette = browser.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, QColor(0x22, 0x22, 0x22));
    browser.setPalette(palette);
    browser.setOpenLinks(false);
    browser.setOpenExternalLinks(false);
    // Qt's rich text knows no media queries; the window shows the page in its light colours.
    browser.setHtml(QString::fromStdString(PreviewBuilder::lightPage(page)));
    // Rich text applies the body's margin at the sides only; the top gets the same space here.
    QTextFrameFormat frame = browser.document()->rootFrame()->frameFormat();
    frame.setTopMargin(bodyMargin);
    browser.document()->rootFrame()->setFrameFormat(frame);
    browser.setWindowTitle(QFileInfo(QString::fromStdString(path.string())).fileName()
                           + QStringLiteral(" – Sorvid Nucleora"));
    browser.resize(PreviewBuilder::pageWidth, PreviewBuilder::pageHeight);
    browser.show();
    return QApplication::exec();
}
