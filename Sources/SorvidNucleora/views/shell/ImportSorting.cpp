#include "views/shell/ImportSorting.h"

#include "state/analyzer/DNAFileAnalyzer.h"

#include <system_error>

namespace sorvid {

SortedImport sortImport(const QList<QUrl>& urls)
{
    SortedImport sorted;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const std::filesystem::path path = url.toLocalFile().toStdString();
        std::error_code error;
        const bool folder = std::filesystem::is_directory(path, error);
        (folder && !error ? sorted.folders : sorted.files).push_back(path);
    }
    return sorted;
}

void handOn(DNAFileAnalyzer& analyzer, const SortedImport& import)
{
    if (!import.folders.empty())
        analyzer.load(import.folders.front());
    if (!import.files.empty())
        analyzer.add(import.files);
}

} // namespace sorvid
