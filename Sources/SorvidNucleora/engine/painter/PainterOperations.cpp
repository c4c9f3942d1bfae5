#include "engine/painter/PainterOperations.h"

#include "engine/comparison/SegmentFinder.h"
#include "engine/coordinates/GeneticMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace sorvid {

AncestorIndex::AncestorIndex(const ChromosomeMapDocument& document)
    : m_document(document)
{
    m_byID.reserve(qsizetype(document.ancestors.size()));
    for (std::size_t i = 0; i < document.ancestors.size(); ++i)
        if (!m_byID.contains(document.ancestors[i].id))
            m_byID.insert(document.ancestors[i].id, i);
}

const PaintedAncestor* AncestorIndex::ancestorOf(const PaintedSegment& segment) const
{
    if (!segment.ancestorID)
        return nullptr;
    const auto found = m_byID.constFind(*segment.ancestorID);
    return found == m_byID.cend() ? nullptr : &m_document.ancestors[*found];
}

ParentalSide AncestorIndex::sideOf(const PaintedSegment& segment) const
{
    const PaintedAncestor* ancestor = ancestorOf(segment);
    return ancestor ? ancestor->side : segment.side;
}

namespace ChromosomePainter {
namespace {

int sideRank(ParentalSide side)
{
    switch (side) {
    case ParentalSide::paternal: return 0;
    case ParentalSide::maternal: return 1;
    case ParentalSide::unknown: break;
    }
    return 2;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

double flatLength(std::int64_t chromosome, std::int64_t start, std::int64_t end)
{
    const auto index = std::size_t(chromosome - 1);
    return AutosomalComparer::lengthCM[index] / double(AutosomalComparer::lengthBP[index])
         * (double(end) - double(start));
}

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

ParentalSide side(const ChromosomeMapDocument& document, const PaintedSegment& segment)
{
    if (segment.ancestorID)
        for (const PaintedAncestor& ancestor : document.ancestors)
            if (ancestor.id == *segment.ancestorID)
                return ancestor.side;
    return segment.side;
}

QString foldForSearch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        folded += c;
    }
    return folded.toCaseFolded();
}

std::vector<PaintedSegmentRow> rows(const ChromosomeMapDocument& document,
                                    const std::function<QString(ParentalSide)>& label)
{
    const AncestorIndex ancestors(document);
    std::map<ParentalSide, std::pair<QString, QString>> labels; // label and its folded form, per side
    for (const ParentalSide side : allParentalSides) {
        const QString text = label(side);
        labels[side] = {text, foldForSearch(text)};
    }
    std::vector<PaintedSegmentRow> result;
    result.reserve(document.segments.size());
    QHash<QString, QString> foldedNames; // match names repeat across their segments
    for (std::size_t index = 0; index < document.segments.size(); ++index) {
        const PaintedSegment& segment = document.segments[index];
        PaintedSegmentRow row;
        row.segment = segment;
        row.documentIndex = index;
        if (const PaintedAncestor* ancestor = ancestors.ancestorOf(segment)) {
            row.assignment = ancestor->name;
            row.foldedAssignment = foldForSearch(ancestor->name);
        } else {
            std::tie(row.assignment, row.foldedAssignment) = labels[segment.side];
        }
        auto folded = foldedNames.constFind(segment.matchName);
        if (folded == foldedNames.cend())
            folded = foldedNames.insert(segment.matchName, foldForSearch(segment.matchName));
        row.foldedMatchName = *folded;
        result.push_back(std::move(row));
    }
    return result;
}

std::vector<std::uint32_t> filterIndices(const std::vector<PaintedSegmentRow>& rows, const QString& search)
{
    qsizetype from = 0;
    qsizetype to = search.size();
    while (from < to && isBlank(search[from]))
        ++from;
    while (to > from && isBlank(search[to - 1]))
        --to;
    std::vector<std::uint32_t> result;
    result.reserve(rows.size());
    const QString needle = foldForSearch(search.mid(from, to - from));
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (needle.isEmpty() || rows[i].foldedMatchName.contains(needle) || rows[i].foldedAssignment.contains(needle))
            result.push_back(std::uint32_t(i));
    return result;
}

std::vector<PaintedSegmentRow> filter(const std::vector<PaintedSegmentRow>& rows, const QString& search)
{
    std::vector<PaintedSegmentRow> result;
    for (const std::uint32_t index : filterIndices(rows, search))
        result.push_back(rows[index]);
    return result;
}

std::vector<std::vector<PaintedSegment>> tracks(std::vector<PaintedSegment> segments)
{
    std::stable_sort(segments.begin(), segments.end(), [](const PaintedSegment& a, const PaintedSegment& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    std::vector<std::vector<PaintedSegment>> lanes;
    std::vector<std::int64_t> lastEnds;
    for (PaintedSegment& segment : segments) {
        const auto lane =
            std::find_if(lastEnds.begin(), lastEnds.end(), [&](std::int64_t end) { return end < segment.start; });
        if (lane == lastEnds.end()) {
            lastEnds.push_back(segment.end);
            lanes.push_back({});
            lanes.back().push_back(std::move(segment));
        } else {
            *lane = segment.end;
            lanes[std::size_t(lane - lastEnds.begin())].push_back(std::move(segment));
        }
    }
    return lanes;
}

int nextColorIndex(const std::vector<PaintedAncestor>& ancestors)
{
    std::array<bool, paletteSize> used{};
    for (const PaintedAncestor& ancestor : ancestors)
        used[std::size_t(paletteSlot(ancestor.colorIndex))] = true;
    for (int slot = 0; slot < paletteSize; ++slot)
        if (!used[std::size_t(slot)])
            return slot;
    return int(ancestors.size() % paletteSize);
}

std::vector<PaintedSegment> segmentsAround(const ChromosomeMapDocument& document, std::int64_t chromosome,
                                           std::int64_t position, std::int64_t tolerance)
{
    const AncestorIndex ancestors(document);
    struct Found {
        int rank;
        const PaintedSegment* segment;
    };
    std::vector<Found> found;
    for (const PaintedSegment& segment : document.segments) {
        if (segment.chromosome != chromosome)
            continue;
        if (saturatingAdd(segment.start, -tolerance) <= position && position <= saturatingAdd(segment.end, tolerance))
            found.push_back({sideRank(ancestors.sideOf(segment)), &segment});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.segment->centiMorgans > b.segment->centiMorgans;
    });
    std::vector<PaintedSegment> result;
    result.reserve(found.size());
    for (const Found& entry : found)
        result.push_back(*entry.segment);
    return result;
}

double paintedCM(const ChromosomeMapDocument& document, ParentalSide side, const GeneticMap* map)
{
    const AncestorIndex ancestors(document);
    std::array<std::vector<std::pair<std::int64_t, std::int64_t>>, 22> perChromosome;
    for (const PaintedSegment& segment : document.segments)
        if (segment.chromosome >= 1 && segment.chromosome <= 22 && ancestors.sideOf(segment) == side)
            perChromosome[std::size_t(segment.chromosome - 1)].emplace_back(segment.start, segment.end);
    double total = 0;
    for (std::size_t index = 0; index < perChromosome.size(); ++index) {
        auto& intervals = perChromosome[index];
        std::stable_sort(intervals.begin(), intervals.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto chromosome = std::int64_t(index + 1);
        auto measure = [&](std::int64_t start, std::int64_t end) {
            if (map) {
                const auto a = map->centiMorgan(int(chromosome), start);
                const auto b = map->centiMorgan(int(chromosome), end);
                if (a && b)
                    return std::abs(*b - *a);
            }
            return flatLength(chromosome, start, end);
        };
        std::optional<std::pair<std::int64_t, std::int64_t>> open;
        for (const auto& [start, end] : intervals) {
            if (open && start <= open->second) {
                open->second = std::max(open->second, end);
                continue;
            }
            if (open)
                total += measure(open->first, open->second);
            open = std::pair{start, end};
        }
        if (open)
            total += measure(open->first, open->second);
    }
    return total;
}

std::vector<PaintedSegment> segmentsFromPhasing(const std::vector<PhasedMatch>& matches, ParentalSide testedParentSide)
{
    const ParentalSide other = testedParentSide == ParentalSide::paternal ? ParentalSide::maternal
                             : testedParentSide == ParentalSide::maternal ? ParentalSide::paternal
                                                                          : ParentalSide::unknown;
    std::vector<PaintedSegment> result;
    auto add = [&](const QString& name, const IBDSegment& ibd, ParentalSide side) {
        PaintedSegment segment;
        segment.id = QUuid::createUuid();
        segment.matchName = name;
        segment.chromosome = ibd.chromosome;
        segment.start = ibd.start;
        segment.end = ibd.end;
        segment.centiMorgans = ibd.centiMorgan;
        segment.snps = ibd.snps;
        segment.source = QString::fromUtf8(phasingSource);
        segment.side = side;
        result.push_back(std::move(segment));
    };
    for (const PhasedMatch& match : matches) {
        for (const IBDSegment& ibd : match.testedSide)
            add(match.matchName, ibd, testedParentSide);
        for (const IBDSegment& ibd : match.otherSide)
            add(match.matchName, ibd, other);
    }
    return result;
}

} // namespace ChromosomePainter
} // namespace sorvid
