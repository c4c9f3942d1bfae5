#include "engine/foundation/BuildLabels.h"

#include <initializer_list>

namespace sorvid::ProvenanceDetector {

namespace {

// Chromosome 1 of each assembly, in bases.
constexpr std::int64_t grch37Chromosome1Length = 249'250'621;
constexpr std::int64_t grch38Chromosome1Length = 248'956'422;

// How much of the text right after a mark may go on without making the mark part of a longer token.
enum class Tail {
    noDigit, ///< "hs38DH", "hs37d5", "CHM13v2" stay marks; "hg190" is none
    noLetterOrDigit, ///< the short marks "b37" and "b38": "b37f0c" in a checksum is none
};

struct Mark {
    const char* text; // lower case
    Tail tail;
};

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

/// Whether lower holds mark as a whole mark: not preceded by a letter or digit, and followed by what its
/// tail allows.
bool containsMark(const QString& lower, const Mark& mark)
{
    const QLatin1String needle(mark.text);
    for (qsizetype at = lower.indexOf(needle); at >= 0; at = lower.indexOf(needle, at + 1)) {
        if (at > 0 && isAsciiLetterOrDigit(lower.at(at - 1)))
            continue;
        const qsizetype end = at + needle.size();
        if (end < lower.size()) {
            const QChar next = lower.at(end);
            if (next.isDigit() || (mark.tail == Tail::noLetterOrDigit && isAsciiLetterOrDigit(next)))
                continue;
        }
        return true;
    }
    return false;
}

bool containsAny(const QString& lower, std::initializer_list<Mark> marks)
{
    for (const Mark& mark : marks)
        if (containsMark(lower, mark))
            return true;
    return false;
}

} // namespace

std::optional<QString> normalizeBuild(const QString& label)
{
    const QString lower = label.toLower();
    // GRCh38 first: a label that names both builds (a lift-over, a decoy set) counts as GRCh38.
    if (containsAny(lower, {{"hg38", Tail::noDigit},
                            {"grch38", Tail::noDigit},
                            {"b38", Tail::noLetterOrDigit},
                            {"hs38", Tail::noDigit},
                            {"hg_38", Tail::noDigit}}))
        return grch38Label;
    if (containsAny(lower, {{"hg19", Tail::noDigit},
                            {"grch37", Tail::noDigit},
                            {"b37", Tail::noLetterOrDigit},
                            {"hs37", Tail::noDigit},
                            {"assembly19", Tail::noDigit},
                            {"human_g1k_v37", Tail::noDigit},
                            {"g1k_v37", Tail::noDigit}}))
        return grch37Label;
    if (containsAny(lower, {{"t2t", Tail::noDigit}, {"chm13", Tail::noDigit}}))
        return t2tLabel;
    return std::nullopt;
}

std::optional<QString> referenceBuild(const std::vector<BAMReferenceSequence>& references)
{
    for (const BAMReferenceSequence& reference : references) {
        if (reference.name != QLatin1String("chr1") && reference.name != QLatin1String("1"))
            continue;
        if (reference.length == grch37Chromosome1Length)
            return grch37Label;
        if (reference.length == grch38Chromosome1Length)
            return grch38Label;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace sorvid::ProvenanceDetector
