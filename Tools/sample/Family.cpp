#include "Family.h"

#include "Random.h"

#include <algorithm>

namespace sorvid::sample {

namespace {

struct Entry {
    const char* name;
    const char* surname;
    Sex sex;
    const char* father;
    const char* mother;
    ChipLayout layout;
};

// Three generations: two grandparent couples, their children, two in-married partners, the grandchildren (full
// siblings Jonas and Emma, their half sister Lea, their first cousin Noah) and Viktor, related to no one.
// Parents come before their children.
const Entry pedigree[] = {
    {"Heinrich", "Berger", Sex::male, nullptr, nullptr, ChipLayout::twentyThreeAndMe},
    {"Margarete", "Berger", Sex::female, nullptr, nullptr, ChipLayout::ancestry},
    {"Willem", "de Vries", Sex::male, nullptr, nullptr, ChipLayout::familyTreeDNA},
    {"Johanna", "de Vries", Sex::female, nullptr, nullptr, ChipLayout::myHeritage},
    {"Marc", "Dubois", Sex::male, nullptr, nullptr, ChipLayout::twentyThreeAndMe},
    {"Ingrid", "Holm", Sex::female, nullptr, nullptr, ChipLayout::ancestry},
    {"Viktor", "Novak", Sex::male, nullptr, nullptr, ChipLayout::familyTreeDNA},
    {"Peter", "Berger", Sex::male, "Heinrich", "Margarete", ChipLayout::twentyThreeAndMe},
    {"Sabine", "Dubois", Sex::female, "Heinrich", "Margarete", ChipLayout::ancestry},
    {"Claire", "Berger", Sex::female, "Willem", "Johanna", ChipLayout::myHeritage},
    {"Lukas", "de Vries", Sex::male, "Willem", "Johanna", ChipLayout::familyTreeDNA},
    {"Jonas", "Berger", Sex::male, "Peter", "Claire", ChipLayout::familyTreeDNA},
    {"Emma", "Berger", Sex::female, "Peter", "Claire", ChipLayout::myHeritage},
    {"Lea", "Berger", Sex::female, "Peter", "Ingrid", ChipLayout::twentyThreeAndMe},
    {"Noah", "Dubois", Sex::male, "Marc", "Sabine", ChipLayout::ancestry},
};

int indexOf(const std::vector<Person>& people, const char* name)
{
    for (std::size_t i = 0; i < people.size(); ++i)
        if (people[i].name == name)
            return int(i);
    return -1;
}

// Appends [start, end) of source to out, joining it to the last stretch when the origin continues.
void appendPart(Haploid& out, const Haploid& source, std::int64_t start, std::int64_t end)
{
    for (const Stretch& s : source) {
        const std::int64_t a = std::max(s.start, start);
        const std::int64_t b = std::min(s.end, end);
        if (a >= b)
            continue;
        if (!out.empty() && out.back().founderHaplotype == s.founderHaplotype && out.back().end == a)
            out.back().end = b;
        else
            out.push_back({a, b, s.founderHaplotype});
    }
}

// One meiosis: crossovers at a uniform rate along the chromosome (count Poisson with mean = length in Morgans,
// no interference), starting on a random copy.
Haploid gamete(const std::vector<Haploid>& copies, int chromosome, Random& random)
{
    const std::int64_t length = chromosomes()[std::size_t(chromosome)].lengthBP;
    if (copies.size() == 1)
        return copies[0];
    const int crossovers = random.poisson(chromosomes()[std::size_t(chromosome)].lengthCM / 100.0);
    std::vector<std::int64_t> points;
    for (int i = 0; i < crossovers; ++i)
        points.push_back(1 + std::int64_t(random.below(std::uint64_t(length - 1))));
    std::sort(points.begin(), points.end());
    points.push_back(length);
    std::size_t current = random.below(2);
    Haploid out;
    std::int64_t start = 0;
    for (std::int64_t point : points) {
        appendPart(out, copies[current], start, point);
        start = point;
        current ^= 1;
    }
    return out;
}

} // namespace

Family simulateFamily(std::uint64_t seed)
{
    Family family;
    Random random(seed, Stream::meiosis);
    for (const Entry& entry : pedigree) {
        Person person;
        person.name = entry.name;
        person.surname = entry.surname;
        person.sex = entry.sex;
        person.layout = entry.layout;
        person.chromosomes.resize(chromosomeCount);
        if (!entry.father) {
            person.founder = family.founderCount++;
            const int first = person.founder * 2;
            for (int c = 0; c <= chromX; ++c) {
                const std::int64_t length = chromosomes()[std::size_t(c)].lengthBP;
                person.chromosomes[std::size_t(c)].push_back({{0, length, first}});
                if (c < chromX || person.sex == Sex::female)
                    person.chromosomes[std::size_t(c)].push_back({{0, length, first + 1}});
            }
            person.yFrom = person.sex == Sex::male ? first : -1;
            person.mtFrom = first;
        } else {
            person.father = indexOf(family.people, entry.father);
            person.mother = indexOf(family.people, entry.mother);
            const Person& father = family.people[std::size_t(person.father)];
            const Person& mother = family.people[std::size_t(person.mother)];
            for (int c = 0; c < chromX; ++c) {
                person.chromosomes[std::size_t(c)].push_back(gamete(father.chromosomes[std::size_t(c)], c, random));
                person.chromosomes[std::size_t(c)].push_back(gamete(mother.chromosomes[std::size_t(c)], c, random));
            }
            // A father gives his one X to his daughters only; a son's X is his mother's.
            Haploid maternalX = gamete(mother.chromosomes[chromX], chromX, random);
            if (person.sex == Sex::female)
                person.chromosomes[chromX].push_back(father.chromosomes[chromX][0]);
            person.chromosomes[chromX].push_back(std::move(maternalX));
            person.yFrom = person.sex == Sex::male ? father.yFrom : -1;
            person.mtFrom = mother.mtFrom;
        }
        family.people.push_back(std::move(person));
    }
    return family;
}

std::vector<std::vector<std::uint8_t>> drawFounderAlleles(std::uint64_t seed, int founderCount,
                                                          const MarkerSet& markers)
{
    std::vector<std::vector<std::uint8_t>> alleles(std::size_t(founderCount) * 2);
    for (std::size_t h = 0; h < alleles.size(); ++h) {
        Random random(seed, Stream::founders, h);
        alleles[h].resize(markers.markers.size());
        for (std::size_t m = 0; m < markers.markers.size(); ++m)
            alleles[h][m] = random.uniform() < double(markers.markers[m].altFrequency) ? 1 : 0;
    }
    return alleles;
}

GenotypeCodes genotypes(const Family& family, int index, const MarkerSet& markers,
                        const std::vector<std::vector<std::uint8_t>>& founderAlleles)
{
    const Person& person = family.people[std::size_t(index)];
    GenotypeCodes codes(markers.markers.size(), 0);
    for (int c = 0; c < chromosomeCount; ++c) {
        const std::size_t first = markers.begin[std::size_t(c)], last = markers.begin[std::size_t(c) + 1];
        if (c == chromY || c == chromMT) {
            const int from = c == chromY ? person.yFrom : person.mtFrom;
            for (std::size_t m = first; m < last; ++m)
                codes[m] = from < 0 ? 0 : std::uint8_t((1 << 2) | founderAlleles[std::size_t(from)][m]);
            continue;
        }
        const auto& copies = person.chromosomes[std::size_t(c)];
        std::size_t cursor[2] = {0, 0};
        for (std::size_t m = first; m < last; ++m) {
            const std::int64_t at = markers.markers[m].position - 1;
            std::uint8_t code = std::uint8_t(copies.size() << 2);
            for (std::size_t k = 0; k < copies.size(); ++k) {
                const Haploid& h = copies[k];
                while (h[cursor[k]].end <= at)
                    ++cursor[k];
                code |= std::uint8_t(founderAlleles[std::size_t(h[cursor[k]].founderHaplotype)][m] << k);
            }
            codes[m] = code;
        }
    }
    return codes;
}

} // namespace sorvid::sample
