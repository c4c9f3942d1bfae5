// search DIR QUERY: brings the search index of the support folder up to date with a data folder, as the
// search window does, and prints the hits of one query.

#include "Probe.h"
#include "engine/intake/FileScanner.h"
#include "engine/privacy/SearchIndexer.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue searchCommand(const QStringList& arguments)
{
    if (arguments.size() != 2)
        throw UsageError{QStringLiteral("a folder and a query")};
    const auto files = FileScanner::scan(toPath(arguments[0]));
    if (!files)
        throw Error(QStringLiteral("The folder cannot be read: ") + arguments[0]);
    SearchIndexStore& store = SearchIndexStore::shared();
    updateSearchIndex(store, *files);
    QJsonArray list;
    if (const auto query = SearchQuery::parse(arguments[1]))
        for (const SearchHit& hit : store.search(*query))
            list.append(QJsonObject{{QStringLiteral("owner"), hit.owner},
                                    {QStringLiteral("file"), hit.fileName},
                                    {QStringLiteral("marker"), hit.marker},
                                    {QStringLiteral("chromosome"), hit.chromosome},
                                    {QStringLiteral("position"), double(hit.position)},
                                    {QStringLiteral("value"), hit.value}});
    return list;
}

SORVID_PROBE_COMMAND("search", "DIR QUERY", searchCommand);

} // namespace sorvid::probe
