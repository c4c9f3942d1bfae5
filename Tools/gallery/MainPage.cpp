#include "MainPage.h"

#include "platform/settings/Settings.h"
#include "views/shell/MainWindow.h"

#include <QVBoxLayout>

namespace sorvid::gallery {

MainPage::MainPage(const std::filesystem::path& folder, DNAFileAnalyzer::ReaderChoice readers)
    : m_analyzer(Settings::shared())
    , m_windows(m_analyzer)
{
    kit::Windows::install(&m_windows);
    if (readers)
        m_analyzer.setReaderChoice(std::move(readers));
    qputenv("SORVID_DATA_DIRECTORY", QByteArray(folder.c_str()));
    m_window = new MainWindow(m_analyzer);
    m_window->setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_window);
}

MainPage::~MainPage()
{
    delete m_window;
    kit::Windows::install(nullptr);
}

} // namespace sorvid::gallery
