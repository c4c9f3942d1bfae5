// The shell's own windows: about, the tour on its first, a middle and its last page and at its smallest,
// the language flags, and the settings window at its ideal and its smallest size.

#include "Gallery.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/kit/Layout.h"
#include "views/kit/Theme.h"
#include "views/shell/AboutView.h"
#include "views/shell/LanguageSelector.h"
#include "views/shell/OnboardingView.h"
#include "views/shell/SettingsView.h"
#include "views/shell/ShellWindows.h"

#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace sorvid::gallery {

namespace {

QWidget* about(const Context&)
{
    auto* view = new AboutView;
    view->setMinimumSize(ShellWindows::Smallest::about);
    return view;
}

QWidget* tourAt(int step)
{
    auto* view = new OnboardingView;
    view->setMinimumSize(ShellWindows::Smallest::onboarding);
    for (int i = 0; i < step; ++i)
        view->forwardButton()->click();
    return view;
}

QWidget* tourFirst(const Context&)
{
    return tourAt(0);
}
QWidget* tourMiddle(const Context&)
{
    return tourAt(1);
}
QWidget* tourLast(const Context&)
{
    return tourAt(5);
}
QWidget* tourSmallest(const Context&)
{
    return tourAt(1);
}

QWidget* flags(const Context&)
{
    auto* bar = kit::row({new LanguageSelector, kit::stretch()}, 8, kit::margins(10));
    bar->setAutoFillBackground(true);
    return bar;
}

/// An analyzer that remembers nothing in the user's own settings.
DNAFileAnalyzer& galleryAnalyzer(const Context& context)
{
    static Settings settings(temporaryFolder("settings") / "sorvid-gallery-settings.ini");
    static DNAFileAnalyzer analyzer(settings);
    static bool loaded = false;
    if (!loaded && !context.dataFolder.empty()) {
        analyzer.load(context.dataFolder);
        loaded = true;
    }
    return analyzer;
}

QWidget* settings(const Context& context)
{
    return new SettingsView(galleryAnalyzer(context));
}
QWidget* settingsSmallest(const Context& context)
{
    return new SettingsView(galleryAnalyzer(context));
}
QWidget* settingsBottom(const Context& context)
{
    auto* view = new SettingsView(galleryAnalyzer(context));
    // Scrolled to its end once laid out.
    QTimer::singleShot(200, view, [view] {
        if (auto* scroll = view->findChild<QScrollArea*>())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    });
    return view;
}

} // namespace

SORVID_GALLERY_PAGE("about", 480, 560, about);
SORVID_GALLERY_PAGE("tour-first", 560, 440, tourFirst);
SORVID_GALLERY_PAGE("tour-folder", 560, 440, tourMiddle);
SORVID_GALLERY_PAGE("tour-last", 560, 440, tourLast);
SORVID_GALLERY_PAGE("tour-smallest", 480, 380, tourSmallest);
SORVID_GALLERY_PAGE("language-flags", 220, 50, flags);
SORVID_GALLERY_PAGE("settings", 640, 720, settings);
SORVID_GALLERY_PAGE("settings-smallest", 520, 520, settingsSmallest);
SORVID_GALLERY_PAGE("settings-end", 640, 720, settingsBottom);

} // namespace sorvid::gallery
