// scan DIR: the file list of a data folder as the main window shows it, one object per file in list order.

#include "Probe.h"
#include "engine/intake/FileScanner.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue optionalText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

static QJsonValue scanCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one folder")};
    const auto folder = toPath(arguments[0]);
    const auto files = FileScanner::scan(folder);
    if (!files)
        throw Error(QStringLiteral("The folder cannot be read: ") + arguments[0]);
    QJsonArray list;
    for (const DNAFileSummary& file : *files) {
        const FileProvenance& p = file.provenance;
        list.append(QJsonObject{{QStringLiteral("name"), file.name},
                                {QStringLiteral("owner"), file.owner},
                                {QStringLiteral("kind"), rawValue(file.kind)},
                                {QStringLiteral("provider"), optionalText(p.provider)},
                                {QStringLiteral("product"), optionalText(p.product)},
                                {QStringLiteral("kitNumber"), optionalText(p.kitNumber)},
                                {QStringLiteral("referenceBuild"), optionalText(p.referenceBuild)}});
    }
    return list;
}

SORVID_PROBE_COMMAND("scan", "DIR", scanCommand);

} // namespace sorvid::probe
