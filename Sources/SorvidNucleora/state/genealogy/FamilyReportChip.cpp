#include "state/genealogy/FamilyReportChip.h"

#include "platform/tasks/Error.h"
#include "state/detail/DetailRules.h"
#include "state/haplogroups/ChipHaplogroupAnalysis.h"

#include <algorithm>

namespace sorvid::FamilyReportChip {

FamilyReport::Content gather(const QString& owner, const std::vector<DNAFileSummary>& files)
{
    FamilyReport::Content content = FamilyReport::gather(owner, files);
    if (content.mtHaplogroup && content.yHaplogroup)
        return content;
    const auto chip = std::find_if(files.begin(), files.end(), [&owner](const DNAFileSummary& file) {
        return file.owner == owner && DetailRules::fileCards(file).chipHaplogroups;
    });
    if (chip == files.end())
        return content;
    try {
        const ChipHaplogroupAnalysis::Findings findings = ChipHaplogroupAnalysis::analyse(*chip);
        if (findings.mt || findings.y)
            content.chip = FamilyReport::ChipPlacement{chip->name, findings.mt, findings.y};
    } catch (const Error& error) {
        // The card names an unreadable file; the report only leaves out the rough placement it would give.
        if (error.isCancellation())
            throw;
    } catch (const std::exception&) {
    }
    return content;
}

} // namespace sorvid::FamilyReportChip
