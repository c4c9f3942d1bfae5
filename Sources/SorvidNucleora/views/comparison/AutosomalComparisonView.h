#pragma once
// AutosomalComparisonView: the result of comparing two people's autosomal raw data. Top to bottom: the
// estimated relationship with its explanation and eight figures, how the markers were paired and how the
// centiMorgans were measured, the X card (left out when the X was not compared), the chromosome browser
// with its legend, the table of shared segments (longest first, with rare shared alleles and cytobands
// when known) and a closing note.
//
// Positions are in the build the result records, so the notes name that build and the bands come from
// that build's cytoband table (GRCh37 when the result names none). The view shows what it is given,
// reads only the cytoband table, and follows the language.

#include "engine/comparison/AutosomalComparison.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace sorvid {

class CytobandMap;

class AutosomalComparisonView : public QWidget {
    Q_OBJECT
public:
    explicit AutosomalComparisonView(AutosomalComparison result, QWidget* parent = nullptr);

    const AutosomalComparison& result() const { return m_result; }

    /// A segment within this many bases of the centromere is marked: it may be too long or false.
    static constexpr std::int64_t centromereMargin = 1'000'000;

    /// The texts of the eight figures in order: shared cM, share of comparable, segments, largest,
    /// fully identical cM, shared markers, identical genotypes, opposite homozygotes.
    static QStringList figures(const AutosomalComparison& result);
    /// The keys of the notes under the figures, in order: the pairing note ("cmp.matchedByName" or
    /// "cmp.matchedByLiftover", none for position), the centiMorgan note for the result's build, and
    /// "cmp.matchedByWholeGenome" for filled genome VCFs.
    static QStringList noteKeys(const AutosomalComparison& result);
    /// The band names of a segment's start and end joined by " – ", those that lie in a band.
    static QString bandsText(const CytobandMap& map, const IBDSegment& segment);
    /// The segment comes within centromereMargin of its chromosome's centromere.
    static bool nearCentromere(const CytobandMap& map, const IBDSegment& segment);
    /// Some half-identical segment carries a count of rare shared alleles.
    static bool hasRareAlleles(const AutosomalComparison& result);

private:
    void rebuild();
    QWidget* resultCard();
    QWidget* browserCard();
    QWidget* segmentCard();

    AutosomalComparison m_result;
    std::shared_ptr<const CytobandMap> m_bands;
    QVBoxLayout* m_column;
};

} // namespace sorvid
