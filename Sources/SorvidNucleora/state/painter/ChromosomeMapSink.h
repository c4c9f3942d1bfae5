#pragma once
// ChromosomeMapSink: the chromosome maps as the phasing window's destination. A transfer reads the
// child's person's map (a missing one starts empty), appends the painted segments of every match (tested
// side on the tested parent's side, other side on the opposite one, source "Sorvid phasing") after the
// segments already there, and saves it atomically. A map that exists but cannot be read throws and is
// left as it is; so does one whose save fails. A transfer that was saved is announced
// (PainterStoreEvents::transferred), so that the painter shows that person next. Main thread only,
// synchronous.

#include "state/multicomparison/ChromosomeMapTransfer.h"

namespace sorvid {

class ChromosomeMapSink : public PhasedSegmentSink {
public:
    void append(const QString& owner, const PhasingResult& result, TestedParent testedParent) override;
};

} // namespace sorvid
