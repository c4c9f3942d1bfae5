#pragma once
// Segments of a chromosome map for the painter's tests: a fresh id each, the rest as asked.

#include "engine/painter/PainterDocument.h"

#include <QUuid>

#include <cstdint>

namespace sorvid::test {

struct SegmentFields {
    const char* matchName = "M";
    double centiMorgans = 1;
    ParentalSide side = ParentalSide::unknown;
    QString source;
};

inline PaintedSegment paintedSegment(std::int64_t chromosome, std::int64_t start, std::int64_t end,
                                     const SegmentFields& fields = {})
{
    PaintedSegment s;
    s.id = QUuid::createUuid();
    s.matchName = QString::fromUtf8(fields.matchName);
    s.chromosome = chromosome;
    s.start = start;
    s.end = end;
    s.centiMorgans = fields.centiMorgans;
    s.side = fields.side;
    s.source = fields.source;
    return s;
}

} // namespace sorvid::test
