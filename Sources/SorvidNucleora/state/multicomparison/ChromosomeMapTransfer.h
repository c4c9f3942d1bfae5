#pragma once
// Where the phasing window sends phased segments: the chromosome map of the child's person. The map's
// store implements PhasedSegmentSink and the application installs it; the window only calls transfer().
//
// An implementation reads the person's map (a missing map starts empty), appends one painted segment per
// side segment of every match (tested-side segments on the tested parent's side, the others on the
// opposite side, source "Sorvid phasing"), and saves it atomically. A map that exists but cannot be read
// is reported by throwing and is never saved over; neither is a map whose save failed.

#include "engine/content/ShownText.h"
#include "engine/multicomparison/Phasing.h"

#include <QString>

namespace sorvid {

/// Which parent the tested parent is.
enum class TestedParent { paternal, maternal };

class PhasedSegmentSink {
public:
    virtual ~PhasedSegmentSink() = default;
    /// Appends the phased segments of result to owner's map; throws Error with its description on failure.
    virtual void append(const QString& owner, const PhasingResult& result, TestedParent testedParent) = 0;

    /// The installed sink, or null while the application has none.
    static PhasedSegmentSink* installed();
    static void install(PhasedSegmentSink* sink);
};

/// The outcome line of one transfer of result to the child's person's map: "phase.savedToPainter" with
/// the person's name, the failure's description, or "phase.toPainter.unavailable" without a sink; written
/// in the language of the moment it is read.
ShownText transferToChromosomeMap(const PhasingResult& result, TestedParent testedParent, PhasedSegmentSink* sink);

} // namespace sorvid
