#include "state/genealogy/FamilyReportChip.h"

#include "engine/haplogroups/YSNPPositionStore.h"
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
        FamilyReport::ChipPlacement placement{chip->name, findings.mt, findings.y};
        // An analysis that stopped early says nothing about why the Y markers placed no one.
        if (!findings.error) {
            switch (ChipHaplogroupAnalysis::ySection(findings.markers, *chip, YSNPPositionStore::shared().isInstalled(),
                                                     findings.y.has_value())) {
            case ChipHaplogroupAnalysis::YSection::build38: placement.yGap = FamilyReport::ChipYGap::build38; break;
            case ChipHaplogroupAnalysis::YSection::needPositions:
                placement.yGap = FamilyReport::ChipYGap::needPositions;
                break;
            case ChipHaplogroupAnalysis::YSection::unreliable:
                placement.yGap = FamilyReport::ChipYGap::unreliable;
                break;
            case ChipHaplogroupAnalysis::YSection::noMarkers:
            case ChipHaplogroupAnalysis::YSection::placed: break;
            }
            placement.yDerivedCount = findings.yDerivedCount;
        }
        if (placement.mt || placement.y || placement.yGap != FamilyReport::ChipYGap::none)
            content.chip = std::move(placement);
    } catch (const Error& error) {
        // The card names an unreadable file; the report only leaves out the rough placement it would give.
        if (error.isCancellation())
            throw;
    } catch (const std::exception&) {
    }
    return content;
}

} // namespace sorvid::FamilyReportChip
