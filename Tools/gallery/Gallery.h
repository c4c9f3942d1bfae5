#pragma once
// sorvid-gallery opens every window and state of the application and writes each as a PNG file, in a
// chosen language and theme, so that the look can be judged picture by picture. Each view registers its
// pages with SORVID_GALLERY_PAGE; a page builds the widget in the state it shows.

#include <QSize>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvid {
class CytobandMap;
}

namespace sorvid::gallery {

struct Context {
    std::filesystem::path dataFolder; ///< the sample family, when given
};

struct Page {
    const char* name;
    QSize size;
    std::function<QWidget*(const Context&)> build;
};

bool registerPage(Page page);

/// Besides its own size, every page is drawn at the smallest size its window takes and on a large screen.
inline constexpr QSize largeSize{1920, 1200};

/// One size a page is drawn at: "page" (the size it registered), "minimum" or "large".
struct Shown {
    QString name;
    QSize size;
};

/// The room of the detail column in the smallest main window: the smallest a card or pane is shown.
inline constexpr QSize partMinimum{510, 400};

/// The sizes a shown page is drawn at, each made as tall as its width needs where the page wraps text.
/// windowMinimum is the minimum the page's window set on it, if any, before it was first shown.
std::vector<Shown> shownSizes(QWidget* widget, QSize pageSize, std::optional<QSize> windowMinimum);

/// Runs the event loop until no widget below window moves any more, or a few seconds have passed.
void settleLayouts(QWidget* window);

/// size, made as tall as widget needs at its width where it wraps text.
QSize wholeHeight(QWidget* widget, QSize size);

/// Runs the event loop for the given time, so that posted layouts and quick background work arrive.
void settle(int milliseconds);

/// Points the application's support and caches folders at a temporary folder of the gallery's own, so
/// that no page installs anything into the user's; call before a page asks any store for a path.
void useOwnSupportFolder();

/// Runs the event loop until condition holds or 20 s have passed; whether it holds.
bool waitFor(const std::function<bool()>& condition);

/// Writes text to path, creating the folders above it.
void writeText(const std::filesystem::path& path, const std::string& text);

/// A folder of the gallery's own under a temporary folder, made on first use and removed at exit.
std::filesystem::path temporaryFolder(const std::string& name);

/// The first file below the sample folder (in path order) whose extension, with its dot, is one of
/// extensions; nullopt without a sample folder or such a file.
std::optional<std::filesystem::path> firstFile(const Context& context, const std::vector<std::string>& extensions);

/// An invented GRCh37 band table installed into the gallery's own support folder (once); null when it
/// did not install.
std::shared_ptr<const CytobandMap> installedBands();

} // namespace sorvid::gallery

#define SORVID_GALLERY_PAGE(name, width, height, function)                                                             \
    static const bool gallery_##function = ::sorvid::gallery::registerPage({name, QSize(width, height), function})
