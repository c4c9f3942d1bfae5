// The banded alignment of MtAligner. Cell (i, k) of the band stands for query prefix length i (0..n)
// and reference prefix length j = i + diagonal + k - band (valid when 0 <= j <= m). Scores are kept in
// two rows; the trace keeps one byte per cell for every row, holding every step that reaches the cell's
// best score, so that the traceback can prefer to go on with an open gap: a gap in a repeat then comes
// out as one run, which is then moved to its 3' end as the phylogeny writes it.

#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/MtAligner.h"

#include <algorithm>
#include <cstdint>

namespace sorvid::MtAligner {

namespace {

constexpr std::int32_t unreachable = -(1 << 29);
constexpr std::int32_t equalScore = 1;
constexpr std::int32_t differentScore = -2;
constexpr std::int32_t gapScore = -4;
/// A trace matrix larger than this is refused; band 60 needs about 2 MB for a whole mitogenome.
constexpr std::int64_t maximumTraceBytes = std::int64_t(256) << 20;

constexpr std::uint8_t stepDiagonal = 1;
constexpr std::uint8_t stepInsertion = 2;
constexpr std::uint8_t stepDeletion = 4;

enum class OpKind : std::uint8_t { match, insertion, deletion };

/// One step of the alignment: match (query index a, reference index b), insertion (query index a,
/// reference bases consumed b), deletion (reference index b). All 0-based.
struct Op {
    OpKind kind;
    std::int64_t a;
    std::int64_t b;
};

/// Writes the differences of the steps in query order.
class DifferenceWriter {
public:
    DifferenceWriter(std::string_view query, std::string_view ref, std::vector<std::uint8_t>& covered,
                     std::vector<std::string>& out)
        : m_query(query)
        , m_ref(ref)
        , m_covered(covered)
        , m_out(out)
    {
    }

    void step(const Op& op)
    {
        switch (op.kind) {
        case OpKind::match: {
            flushInsert();
            flushDeletion();
            const char base = m_query[std::size_t(op.a)];
            m_anchor = op.b + 1;
            if (base != 'N') {
                m_covered[std::size_t(op.b + 1)] = 1;
                if (base != m_ref[std::size_t(op.b)])
                    m_out.push_back(std::to_string(op.b + 1) + base);
            }
            break;
        }
        case OpKind::insertion:
            flushDeletion();
            if (m_query[std::size_t(op.a)] != 'N')
                m_insert.push_back(m_query[std::size_t(op.a)]);
            break;
        case OpKind::deletion:
            flushInsert();
            if (m_runStart < 0)
                m_runStart = op.b;
            m_runEnd = op.b;
            m_anchor = op.b + 1;
            m_covered[std::size_t(op.b + 1)] = 1;
            break;
        }
    }

    void finish()
    {
        flushInsert();
        flushDeletion();
    }

private:
    void flushInsert()
    {
        if (m_insert.empty())
            return;
        // Rotate the inserted bases past every following reference base that repeats them.
        std::int64_t p = m_anchor;
        const std::int64_t m = std::int64_t(m_ref.size());
        while (p < m && m_ref[std::size_t(p)] == m_insert.front()) {
            std::rotate(m_insert.begin(), m_insert.begin() + 1, m_insert.end());
            ++p;
        }
        m_out.push_back(std::to_string(p) + ".1" + m_insert);
        m_insert.clear();
    }

    void flushDeletion()
    {
        if (m_runStart < 0)
            return;
        std::int64_t s = m_runStart;
        std::int64_t e = m_runEnd;
        const std::int64_t m = std::int64_t(m_ref.size());
        while (e + 1 < m && m_ref[std::size_t(e + 1)] == m_ref[std::size_t(s)]) {
            ++s;
            ++e;
        }
        for (std::int64_t r = s; r <= e; ++r)
            m_out.push_back(std::to_string(r + 1) + 'd');
        m_runStart = m_runEnd = -1;
    }

    std::string_view m_query;
    std::string_view m_ref;
    std::vector<std::uint8_t>& m_covered;
    std::vector<std::string>& m_out;
    std::int64_t m_anchor = 0;
    std::string m_insert;
    std::int64_t m_runStart = -1;
    std::int64_t m_runEnd = -1;
};

} // namespace

std::int64_t longestQuery(std::int64_t referenceLength, int bandHalfWidth)
{
    return referenceLength + 2 * std::int64_t(std::max(bandHalfWidth, 0));
}

AlignmentResult align(std::string_view query, std::string_view ref, std::int64_t diagonal, int bandHalfWidth)
{
    const int halfWidth = std::max(bandHalfWidth, 0);
    const std::int64_t n = std::int64_t(query.size());
    const std::int64_t m = std::int64_t(ref.size());
    const std::int64_t width = 2 * std::int64_t(halfWidth) + 1;
    if (n > longestQuery(m, halfWidth) || (n + 1) * width > maximumTraceBytes)
        throw FileStreamingError::invalidFormat(
            QStringLiteral("Die Sequenz ist mit %1 Basen zu lang für die Ausrichtung an der mtDNA-Referenz (rCRS); "
                           "höchstens %2 Basen.")
                .arg(n)
                .arg(longestQuery(m, halfWidth)));

    std::vector<std::uint8_t> trace(std::size_t((n + 1) * width), 0);
    std::vector<std::int32_t> previous(std::size_t(width), unreachable);
    std::vector<std::int32_t> current(std::size_t(width), unreachable);
    const auto refLength = [&](std::int64_t i, std::int64_t k) { return i + diagonal + k - halfWidth; };
    for (std::int64_t k = 0; k < width; ++k) {
        const std::int64_t j = refLength(0, k);
        if (j >= 0 && j <= m)
            previous[std::size_t(k)] = 0;
    }
    for (std::int64_t i = 1; i <= n; ++i) {
        const char b = query[std::size_t(i - 1)];
        std::uint8_t* row = trace.data() + i * width;
        for (std::int64_t k = 0; k < width; ++k) {
            std::int32_t& cell = current[std::size_t(k)];
            cell = unreachable;
            const std::int64_t j = refLength(i, k);
            if (j < 0 || j > m)
                continue;
            std::int32_t diagonalScore = unreachable;
            std::int32_t insertionScore = unreachable;
            std::int32_t deletionScore = unreachable;
            if (j >= 1 && previous[std::size_t(k)] > unreachable)
                diagonalScore = previous[std::size_t(k)]
                              + (b == 'N' ? 0 : (b == ref[std::size_t(j - 1)] ? equalScore : differentScore));
            if (k + 1 < width && previous[std::size_t(k + 1)] > unreachable)
                insertionScore = previous[std::size_t(k + 1)] + gapScore;
            if (k >= 1 && current[std::size_t(k - 1)] > unreachable)
                deletionScore = current[std::size_t(k - 1)] + gapScore;
            const std::int32_t best = std::max({diagonalScore, insertionScore, deletionScore});
            if (best <= unreachable)
                continue;
            cell = best;
            row[k] =
                std::uint8_t((diagonalScore == best ? stepDiagonal : 0) | (insertionScore == best ? stepInsertion : 0)
                             | (deletionScore == best ? stepDeletion : 0));
        }
        std::swap(previous, current);
    }

    AlignmentResult result;
    std::int64_t k = -1;
    for (std::int64_t c = 0; c < width; ++c)
        if (previous[std::size_t(c)] > unreachable && (k < 0 || previous[std::size_t(c)] > previous[std::size_t(k)]))
            k = c;
    if (k < 0)
        return result;

    std::vector<Op> ops;
    std::uint8_t last = 0;
    for (std::int64_t i = n; i > 0;) {
        const std::uint8_t steps = trace[std::size_t(i * width + k)];
        if (steps == 0)
            break;
        // On equal scores: go on with an open gap; else diagonal before insertion before deletion.
        std::uint8_t step = 0;
        if ((last == stepDeletion || last == stepInsertion) && (steps & last))
            step = last;
        else if (steps & stepDiagonal)
            step = stepDiagonal;
        else if (steps & stepInsertion)
            step = stepInsertion;
        else
            step = stepDeletion;
        const std::int64_t j = refLength(i, k);
        if (step == stepDeletion) {
            ops.push_back({OpKind::deletion, 0, j - 1});
            --k;
        } else if (step == stepInsertion) {
            --i;
            ops.push_back({OpKind::insertion, i, j});
            ++k;
        } else {
            --i;
            ops.push_back({OpKind::match, i, j - 1});
        }
        last = step;
    }
    std::reverse(ops.begin(), ops.end());

    std::vector<std::uint8_t> covered(std::size_t(m + 2), 0);
    DifferenceWriter writer(query, ref, covered, result.mutations);
    for (const Op& op : ops)
        writer.step(op);
    writer.finish();
    for (std::int64_t p = 1; p <= m; ++p)
        if (covered[std::size_t(p)])
            result.covered.positions.push_back(std::int32_t(p));
    return result;
}

} // namespace sorvid::MtAligner
