// tree FILE: the family tree of a GEDCOM or Gramps XML file (plain or gzip), as the import reads it.
// upload FILE FORMAT OUT: the chip file rewritten for upload, as the upload window writes it.

#include "Probe.h"
#include "engine/genealogy/GedcomTree.h"
#include "engine/genealogy/UploadExport.h"
#include "engine/intake/FileScanner.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue treeCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one file")};
    const GedcomTree tree = GedcomTree::load(toPath(arguments[0]));
    return QJsonObject{{QStringLiteral("individuals"), qint64(tree.individuals.size())},
                       {QStringLiteral("families"), qint64(tree.families.size())}};
}

static QJsonValue uploadCommand(const QStringList& arguments)
{
    if (arguments.size() != 3)
        throw UsageError{QStringLiteral("a file, a format and the output file")};
    std::optional<UploadFormat> format;
    for (UploadFormat candidate : allUploadFormats)
        if (rawValue(candidate) == arguments[1])
            format = candidate;
    if (!format)
        throw UsageError{QStringLiteral("the format is twentyThreeAndMe, ancestry or ftdna")};
    const auto file = toPath(arguments[0]);
    const auto summary = FileScanner::summary(file, std::nullopt, {});
    if (!summary)
        throw Error(QStringLiteral("The file cannot be read or is of no supported kind."));
    const UploadExport::Result result = UploadExport::write(*summary, *format, toPath(arguments[2]));
    return QJsonObject{{QStringLiteral("markers"), qint64(result.written)}};
}

SORVID_PROBE_COMMAND("tree", "FILE", treeCommand);
SORVID_PROBE_COMMAND("upload", "FILE twentyThreeAndMe|ancestry|ftdna OUT", uploadCommand);

} // namespace sorvid::probe
