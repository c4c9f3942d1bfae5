#pragma once
// The main window as a gallery page: an analyzer and launchers of its own, torn down in the right order.
// The window's start-up choice takes the given folder.

#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/shell/ShellWindows.h"

#include <QWidget>

#include <filesystem>

namespace sorvid {
class MainWindow;
}

namespace sorvid::gallery {

class MainPage : public QWidget {
public:
    /// readers replaces the analyzer's choice of reader when set.
    explicit MainPage(const std::filesystem::path& folder, DNAFileAnalyzer::ReaderChoice readers = {});
    ~MainPage() override;

    DNAFileAnalyzer& analyzer() { return m_analyzer; }
    MainWindow& window() { return *m_window; }

private:
    DNAFileAnalyzer m_analyzer;
    ShellWindows m_windows;
    MainWindow* m_window = nullptr;
};

} // namespace sorvid::gallery
