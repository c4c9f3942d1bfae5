#include "Truth.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sorvid::sample {

namespace {

int founderAt(const Haploid& haploid, std::size_t& cursor, std::int64_t at)
{
    while (haploid[cursor].end <= at)
        ++cursor;
    return haploid[cursor].founderHaplotype;
}

// Copies shared by descent: the size of the multiset intersection of the two people's origins at one place.
int sharedCopies(const int* a, std::size_t na, const int* b, std::size_t nb)
{
    bool used[2] = {false, false};
    int shared = 0;
    for (std::size_t i = 0; i < na; ++i)
        for (std::size_t j = 0; j < nb; ++j)
            if (!used[j] && a[i] == b[j]) {
                used[j] = true;
                ++shared;
                break;
            }
    return shared;
}

void ancestors(const Family& family, int person, int generation, std::map<int, int>& out)
{
    const Person& p = family.people[std::size_t(person)];
    for (int parent : {p.father, p.mother}) {
        if (parent < 0)
            continue;
        auto [it, inserted] = out.emplace(parent, generation);
        if (!inserted)
            it->second = std::min(it->second, generation);
        ancestors(family, parent, generation + 1, out);
    }
}

double rounded(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

QJsonObject segmentJson(const TrueSegment& s, const MarkerSet& markers)
{
    QJsonObject json;
    json[u"chromosome"] = QString::fromUtf8(chromosomes()[std::size_t(s.chromosome)].name);
    json[u"start"] = double(s.start);
    json[u"end"] = double(s.end);
    json[u"cM"] = rounded(centiMorgans(s.chromosome, s.end - s.start + 1));
    const auto first = markers.markers.begin() + std::ptrdiff_t(markers.begin[std::size_t(s.chromosome)]);
    const auto last = markers.markers.begin() + std::ptrdiff_t(markers.begin[std::size_t(s.chromosome) + 1]);
    const auto lo =
        std::lower_bound(first, last, s.start, [](const Marker& m, std::int64_t p) { return m.position < p; });
    const auto hi =
        std::upper_bound(first, last, s.end, [](std::int64_t p, const Marker& m) { return p < m.position; });
    json[u"markers"] = double(hi - lo);
    if (hi > lo) {
        json[u"firstMarker"] = double(lo->position);
        json[u"lastMarker"] = double((hi - 1)->position);
    }
    return json;
}

} // namespace

std::vector<TrueSegment> sharedSegments(const Person& a, const Person& b)
{
    std::vector<TrueSegment> out;
    for (int c = 0; c <= chromX; ++c) {
        const auto& copiesA = a.chromosomes[std::size_t(c)];
        const auto& copiesB = b.chromosomes[std::size_t(c)];
        std::vector<std::int64_t> cuts;
        for (const auto* copies : {&copiesA, &copiesB})
            for (const Haploid& h : *copies)
                for (const Stretch& s : h)
                    cuts.push_back(s.end);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

        std::size_t cursorA[2] = {0, 0}, cursorB[2] = {0, 0};
        std::vector<TrueSegment> full;
        // Open runs: start (0-based) or -1.
        std::int64_t halfStart = -1, fullStart = -1, from = 0;
        auto close = [&](std::int64_t& start, std::int64_t end, bool isFull, std::vector<TrueSegment>& into) {
            if (start >= 0)
                into.push_back({c, start + 1, end, isFull});
            start = -1;
        };
        for (std::int64_t cut : cuts) {
            int originA[2], originB[2];
            for (std::size_t k = 0; k < copiesA.size(); ++k)
                originA[k] = founderAt(copiesA[k], cursorA[k], from);
            for (std::size_t k = 0; k < copiesB.size(); ++k)
                originB[k] = founderAt(copiesB[k], cursorB[k], from);
            const int shared = sharedCopies(originA, copiesA.size(), originB, copiesB.size());
            if (shared >= 1 && halfStart < 0)
                halfStart = from;
            if (shared == 0)
                close(halfStart, from, false, out);
            if (shared == 2 && fullStart < 0)
                fullStart = from;
            if (shared < 2)
                close(fullStart, from, true, full);
            from = cut;
        }
        close(halfStart, from, false, out);
        close(fullStart, from, true, full);
        out.insert(out.end(), full.begin(), full.end());
    }
    return out;
}

std::string relationship(const Family& family, int a, int b)
{
    std::map<int, int> upA, upB;
    ancestors(family, a, 1, upA);
    ancestors(family, b, 1, upB);
    auto lineal = [](int generation) {
        return generation == 1 ? "parent-child" : generation == 2 ? "grandparent-grandchild" : "related";
    };
    if (const auto it = upB.find(a); it != upB.end())
        return lineal(it->second);
    if (const auto it = upA.find(b); it != upA.end())
        return lineal(it->second);
    // The nearest common ancestors decide; a couple of them makes a full relationship, a single one a half.
    int nearest = 1 << 30;
    for (auto [ancestor, da] : upA)
        if (const auto it = upB.find(ancestor); it != upB.end())
            nearest = std::min(nearest, da + it->second);
    if (nearest == 1 << 30)
        return "unrelated";
    int count = 0, da = 0, db = 0;
    for (auto [ancestor, generationA] : upA)
        if (const auto it = upB.find(ancestor); it != upB.end() && generationA + it->second == nearest) {
            ++count;
            da = generationA;
            db = it->second;
        }
    const std::string half = count == 1 ? "half-" : "";
    if (da == 1 && db == 1)
        return count == 1 ? "half-siblings" : "full-siblings";
    if (std::min(da, db) == 1 && std::max(da, db) == 2)
        return half + "avuncular";
    if (da == 2 && db == 2)
        return half + "first-cousins";
    return "related";
}

QJsonArray pairTruth(const Family& family, const MarkerSet& markers)
{
    QJsonArray pairs;
    const int n = int(family.people.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const Person& a = family.people[std::size_t(i)];
            const Person& b = family.people[std::size_t(j)];
            QJsonArray half, full;
            double halfCM = 0, fullCM = 0, xCM = 0;
            for (const TrueSegment& s : sharedSegments(a, b)) {
                const double cM = centiMorgans(s.chromosome, s.end - s.start + 1);
                if (s.chromosome == chromX)
                    xCM += s.full ? 0 : cM;
                else
                    (s.full ? fullCM : halfCM) += cM;
                (s.full ? full : half).append(segmentJson(s, markers));
            }
            QJsonObject pair;
            pair[u"a"] = QString::fromStdString(a.name);
            pair[u"b"] = QString::fromStdString(b.name);
            pair[u"relationship"] = QString::fromStdString(relationship(family, i, j));
            pair[u"halfIdenticalCM"] = rounded(halfCM);
            pair[u"fullyIdenticalCM"] = rounded(fullCM);
            pair[u"xHalfIdenticalCM"] = rounded(xCM);
            pair[u"halfIdentical"] = half;
            pair[u"fullyIdentical"] = full;
            pairs.append(pair);
        }
    return pairs;
}

} // namespace sorvid::sample
