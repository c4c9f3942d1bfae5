// report DIR OWNER OUT.pdf: the family report of one person of a data folder, gathered, laid out and
// written as the main window does, with the stored person profiles and in the application's language.

#include "Probe.h"
#include "engine/genealogy/FamilyReport.h"
#include "engine/genealogy/ReportPDF.h"
#include "engine/intake/FileScanner.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"
#include "state/genealogy/FamilyReportChip.h"
#include "state/genealogy/FamilyReportProfiles.h"
#include "state/genealogy/PersonProfileStore.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

namespace {

QJsonValue reportCommand(const QStringList& arguments)
{
    if (arguments.size() != 3)
        throw UsageError{QStringLiteral("a data folder, an owner and the PDF to write")};
    const auto files = FileScanner::scan(toPath(arguments[0]));
    if (!files)
        throw Error(QStringLiteral("The folder cannot be read: ") + arguments[0]);
    const QString& owner = arguments[1];
    const AppLanguage language = Localization::shared().language();
    const FamilyReport::Content content = FamilyReportChip::gather(owner, *files);
    const FamilyReport::Person person = FamilyReportProfiles::person(PersonProfileStore::shared(), owner);
    const FamilyReport::People people = FamilyReportProfiles::people(PersonProfileStore::shared(), owner, *files);
    ReportPDF::write(FamilyReport::html(owner, person, *files, content, people, language), toPath(arguments[2]));
    QJsonArray failures;
    for (const QString& line : FamilyReport::failureLines(content, language))
        failures.append(line);
    QJsonObject out;
    if (!failures.isEmpty())
        out[u"failures"] = failures;
    return out;
}

} // namespace

SORVID_PROBE_COMMAND("report", "DIR OWNER OUT.pdf", reportCommand);

} // namespace sorvid::probe
