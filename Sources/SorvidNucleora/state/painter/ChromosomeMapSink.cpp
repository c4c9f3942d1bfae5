#include "state/painter/ChromosomeMapSink.h"

#include "engine/painter/PainterOperations.h"
#include "engine/painter/PainterStore.h"

namespace sorvid {

void ChromosomeMapSink::append(const QString& owner, const PhasingResult& result, TestedParent testedParent)
{
    // load() throws for a file that is there but unreadable, before anything could be written over it.
    ChromosomeMapDocument document = ChromosomePainter::load(owner).value_or(ChromosomeMapDocument{});
    std::vector<ChromosomePainter::PhasedMatch> matches;
    matches.reserve(result.sides.size());
    for (const SideComparison& side : result.sides)
        matches.push_back({personName(side.match.file), side.testedSide, side.otherSide});
    const ParentalSide side = testedParent == TestedParent::maternal ? ParentalSide::maternal : ParentalSide::paternal;
    for (PaintedSegment& segment : ChromosomePainter::segmentsFromPhasing(matches, side))
        document.segments.push_back(std::move(segment));
    ChromosomePainter::save(document, owner);
    PainterStoreEvents::shared().transferred(owner);
}

} // namespace sorvid
