#pragma once
// SorvidNucleoraApp: what the process entry builds. It owns the one DNAFileAnalyzer of the process, the
// window launchers and the main window, applies the theme, and gives every window the logo as its icon.
// The application quits at once when asked, and when its last window closes; running reads and scans are
// cancelled and the background threads are waited for before the analyzer goes, so quitting never hangs
// and no result arrives at a model that is gone.

#include "state/detail/DetailRules.h"

#include <memory>

namespace sorvid {

class ChromosomeMapSink;

class DNAFileAnalyzer;
class MainWindow;
class SearchIndexKeeper;
class ShellWindows;

/// The lift-over of the variant inspector: the installed chains of LiftOverStore. It gives no position
/// while the chain of the source build is missing or unreadable, or no block covers the position. It reads
/// and parses the chain on its first call, so it runs off the main thread.
DetailRules::Lifter liftOverStoreLifter();

class SorvidNucleoraApp {
public:
    /// Builds the analyzer (empty), the launchers and the main window; opens nothing and reads no data.
    SorvidNucleoraApp();
    ~SorvidNucleoraApp();

    DNAFileAnalyzer& analyzer() { return *m_analyzer; }
    MainWindow& mainWindow() { return *m_main; }

    /// Shows the main window, whose first appearance loads the start-up data folder.
    void showMainWindow();

    /// Cancels running work and waits for the background threads; called on quit.
    void shutDown();

private:
    std::unique_ptr<DNAFileAnalyzer> m_analyzer;
    /// Keeps the marker search index up to date with the analyzer's files while the application runs.
    std::unique_ptr<SearchIndexKeeper> m_searchIndex;
    std::unique_ptr<ShellWindows> m_windows;
    /// Where the phasing window adds its segments: the chromosome maps of the painter.
    std::unique_ptr<ChromosomeMapSink> m_chromosomeMaps;
    std::unique_ptr<MainWindow> m_main;
};

} // namespace sorvid
