#include "Lineages.h"

#include "Family.h"
#include "Random.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "engine/haplogroups/YTree.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

namespace sorvid::sample {

namespace {

// The founders' lines. The mtDNA branches are common in Europe and none shares its states with another
// branch, so a full sequence names exactly its branch; K1c2 carries a deletion (498d). The hotspot
// differences are those that real sequences show beside their haplogroup. U4a2's own 310C joins the two C
// runs before 316, where an extra C would have two equal spellings; its line reads none. The Y haplogroups are named
// branches of the backbone, so that even the committed branch list alone reaches them; the Y-STR values
// are plausible 37-marker haplotypes of those haplogroups, in the panel's order.
struct FounderLine {
    const char* founder;
    const char* mtBranch;
    const char* mtReadDifferences;
    const char* yHaplogroup;
    const char* ystr;
};
const FounderLine founderLines[] = {
    {"Heinrich", "T2b", "315.1C 16519C", "R-U106",
     "13 23 14 11 11 14 12 12 12 13 13 29 17 9 10 11 11 25 15 19 29 15 15 17 17 11 11 19 23 15 15 18 17 36 38 12 12"},
    {"Margarete", "K1c2", "315.1C 16519C", nullptr, nullptr},
    {"Willem", "H5", "315.1C", "I-M223",
     "13 24 16 10 13 16 11 14 11 13 11 29 17 8 9 11 11 24 15 21 29 12 14 15 16 10 11 19 21 15 15 17 19 34 35 12 10"},
    {"Johanna", "U5a1a1", "309.1C 315.1C", nullptr, nullptr},
    {"Marc", "J1c2", "309.1C 315.1C", "R-L2",
     "13 24 14 11 11 15 12 12 11 14 13 30 18 9 10 11 11 25 15 19 30 15 15 17 18 11 11 19 23 16 15 19 18 35 37 12 12"},
    {"Ingrid", "H1a1", "315.1C", nullptr, nullptr},
    {"Viktor", "U4a2", "16519C", "R-M458",
     "13 25 16 11 11 14 12 12 10 13 11 30 15 9 10 11 11 23 14 20 32 12 15 15 16 11 12 19 21 17 14 17 19 34 38 14 11"},
};

// Derived SNPs a Y list names per branch: the one the branch is named after, then others of the branch.
constexpr std::size_t snpsPerBranch = 3;

constexpr int fewestPrivateMutations = 2;
constexpr int privateMutationSpread = 3;

// Each son differs from his father by one step, and by a second one in this share of sons. A real line
// gains a step at 37 markers only every fifth to tenth generation; the family is three generations deep,
// and its comparisons should have differences to show.
constexpr double secondStepShare = 0.3;

// The marker whose repeats DYS389II counts as well: a step there moves both values.
constexpr std::size_t dys389I = 9, dys389II = 11;

std::vector<std::string> words(const char* text)
{
    std::vector<std::string> out;
    std::istringstream in(text ? text : "");
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

void sortDifferences(std::vector<std::string>& list)
{
    std::sort(list.begin(), list.end(),
              [](const std::string& a, const std::string& b) { return PhyloTreeMT::polyLess(a, b); });
}

const FounderLine* lineOf(const std::string& founder)
{
    for (const FounderLine& line : founderLines)
        if (founder == line.founder)
            return &line;
    return nullptr;
}

bool isPlainName(std::string_view name)
{
    std::size_t letters = 0;
    while (letters < name.size() && name[letters] >= 'A' && name[letters] <= 'Z')
        ++letters;
    if (letters == 0 || letters == name.size())
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(letters), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The SNPs a list names for branch i: the one it is named after, then others in plain order that no other
// branch holds.
std::vector<std::string> branchSNPs(const YTree& tree, std::ptrdiff_t i)
{
    std::vector<std::string> out;
    const QString name = tree.name(i);
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    if (dash > 0) {
        const std::string namedAfter = name.mid(dash + 1).toUpper().toStdString();
        if (tree.holds(i, namedAfter))
            out.push_back(namedAfter);
    }
    std::vector<std::string> others;
    for (const std::string_view snp : tree.snps(i))
        if (isPlainName(snp) && tree.nodesHolding(snp).size() == 1
            && std::find(out.begin(), out.end(), snp) == out.end())
            others.emplace_back(snp);
    std::sort(others.begin(), others.end());
    for (const std::string& snp : others) {
        if (out.size() >= snpsPerBranch)
            break;
        out.push_back(snp);
    }
    return out;
}

YLine yLine(const std::string& founder, const char* haplogroup)
{
    const YTree& tree = YTree::backbone();
    const auto node = tree.node(QString::fromUtf8(haplogroup));
    if (!node || tree.name(*node) != QString::fromUtf8(haplogroup))
        throw std::runtime_error(std::string("the Y backbone has no branch ") + haplogroup);
    YLine line;
    line.founder = founder;
    line.haplogroup = haplogroup;
    const std::vector<std::ptrdiff_t> path = tree.path(*node);
    for (const std::ptrdiff_t i : path)
        line.path.push_back({tree.name(i).toStdString(), branchSNPs(tree, i)});
    for (std::ptrdiff_t child = 0; child < tree.count(); ++child) {
        const std::ptrdiff_t parent = tree.parent(child);
        if (parent < 0 || std::find(path.begin(), path.end(), parent) == path.end()
            || std::find(path.begin(), path.end(), child) != path.end())
            continue;
        if (const auto snps = branchSNPs(tree, child); !snps.empty())
            line.negatives.push_back(snps.front());
    }
    return line;
}

MtLine mtLine(const std::string& founder, const FounderLine* table)
{
    MtLine line;
    line.founder = founder;
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    if (!table || tree.nodeCount() == 0)
        return line;
    const int node = tree.index.value(QString::fromUtf8(table->mtBranch), -1);
    if (node < 0)
        throw std::runtime_error(std::string("the mt phylogeny has no branch ") + table->mtBranch);
    line.haplogroup = table->mtBranch;
    for (const MtState& state : tree.expected(node))
        line.branchStates.push_back(state.text());
    line.readDifferences = words(table->mtReadDifferences);
    return line;
}

std::vector<int> ystrValues(const char* text)
{
    std::vector<int> values;
    for (const std::string& word : words(text)) {
        int value = 0;
        std::from_chars(word.data(), word.data() + word.size(), value);
        values.push_back(value);
    }
    if (values.size() != ystrPanel().size())
        throw std::runtime_error("a Y-STR haplotype of the line table does not fill the panel");
    return values;
}

// The copies of one multi-copy marker stay in ascending order, as the services report them.
bool keepsCopyOrder(const std::vector<int>& values, std::size_t marker)
{
    const auto base = [](const char* name) {
        std::string text = name;
        if (!text.empty() && text.back() >= 'a' && text.back() <= 'd')
            text.pop_back();
        return text;
    };
    const auto& panel = ystrPanel();
    const std::string group = base(panel[marker].name);
    if (group == panel[marker].name)
        return true;
    if (marker > 0 && base(panel[marker - 1].name) == group && values[marker - 1] > values[marker])
        return false;
    if (marker + 1 < panel.size() && base(panel[marker + 1].name) == group && values[marker] > values[marker + 1])
        return false;
    return true;
}

// One step at a marker drawn by its rate that the line has not stepped at before, so that the distance
// between two men of a line is the number of steps between them.
void stepOnce(YSTRHaplotype& son, std::set<std::size_t>& usedOnLine, Random& random)
{
    const auto& panel = ystrPanel();
    double total = 0;
    for (std::size_t m = 0; m < panel.size(); ++m)
        if (!usedOnLine.count(m))
            total += panel[m].rate;
    while (true) {
        double u = random.uniform() * total;
        std::size_t marker = 0;
        for (; marker < panel.size(); ++marker) {
            if (usedOnLine.count(marker))
                continue;
            u -= panel[marker].rate;
            if (u < 0)
                break;
        }
        marker = std::min(marker, panel.size() - 1);
        if (usedOnLine.count(marker))
            continue;
        const int direction = random.below(2) ? 1 : -1;
        for (const int delta : {direction, -direction}) {
            std::vector<int> values = son.values;
            values[marker] += delta;
            if (marker == dys389I)
                values[dys389II] += delta;
            if (!keepsCopyOrder(values, marker))
                continue;
            son.steps.push_back({marker, son.values[marker], values[marker]});
            son.values = std::move(values);
            usedOnLine.insert(marker);
            return;
        }
    }
}

struct Notation {
    std::int64_t position = 0;
    char base = 0; // A, C, G, T, or 'd'; 0 for an insertion
    std::string inserted;
};

Notation readNotation(const std::string& text)
{
    Notation n;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n.position);
    if (error != std::errc() || end == text.data() + text.size())
        throw std::runtime_error("not a difference: " + text);
    const std::string rest(end, text.data() + text.size());
    if (rest.front() == '.') {
        std::size_t i = 1;
        while (i < rest.size() && (std::isdigit(static_cast<unsigned char>(rest[i])) || rest[i] == 'X'))
            ++i;
        n.inserted = rest.substr(i);
    } else {
        n.base = rest.front();
    }
    return n;
}

} // namespace

const std::vector<YSTRMarker>& ystrPanel()
{
    static const std::vector<YSTRMarker> panel = {
        {"DYS393", 0.0008},  {"DYS390", 0.0031},    {"DYS19", 0.0015},   {"DYS391", 0.0026},  {"DYS385a", 0.0023},
        {"DYS385b", 0.0023}, {"DYS426", 0.0001},    {"DYS388", 0.0002},  {"DYS439", 0.0052},  {"DYS389I", 0.0025},
        {"DYS392", 0.0004},  {"DYS389II", 0.0036},  {"DYS458", 0.0084},  {"DYS459a", 0.0008}, {"DYS459b", 0.0008},
        {"DYS455", 0.0002},  {"DYS454", 0.0003},    {"DYS447", 0.0026},  {"DYS437", 0.0012},  {"DYS448", 0.0016},
        {"DYS449", 0.0122},  {"DYS464a", 0.0066},   {"DYS464b", 0.0066}, {"DYS464c", 0.0066}, {"DYS464d", 0.0066},
        {"DYS460", 0.0055},  {"Y-GATA-H4", 0.0024}, {"YCAIIa", 0.0010},  {"YCAIIb", 0.0010},  {"DYS456", 0.0049},
        {"DYS607", 0.0036},  {"DYS576", 0.0143},    {"DYS570", 0.0124},  {"CDYa", 0.0352},    {"CDYb", 0.0352},
        {"DYS442", 0.0028},  {"DYS438", 0.0006},
    };
    return panel;
}

std::vector<std::string> MtLine::mutations() const
{
    std::vector<std::string> all = branchStates;
    all.insert(all.end(), readDifferences.begin(), readDifferences.end());
    all.insert(all.end(), privateMutations.begin(), privateMutations.end());
    // The reference's N at 3107 is a placeholder: no sequence has a base there.
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    for (std::size_t i = 0; i < tree.rcrs.size(); ++i)
        if (tree.rcrs[i] == 'N')
            all.push_back(std::to_string(i + 1) + "d");
    sortDifferences(all);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

std::set<std::string> YLine::derived() const
{
    std::set<std::string> out;
    for (const YBranchStep& step : path)
        out.insert(step.snps.begin(), step.snps.end());
    return out;
}

const MtLine& Lineages::mtOf(const Family& family, int person) const
{
    return mt[std::size_t(family.people[std::size_t(person)].mtFrom / 2)];
}

const YLine* Lineages::yOf(const Family& family, int person) const
{
    const int from = family.people[std::size_t(person)].yFrom;
    if (from < 0 || !y[std::size_t(from / 2)])
        return nullptr;
    return &*y[std::size_t(from / 2)];
}

std::map<std::int64_t, char> Lineages::mtSubstitutions() const
{
    std::map<std::int64_t, char> out;
    for (const MtLine& line : mt)
        for (const auto* list : {&line.branchStates, &line.readDifferences})
            for (const std::string& text : *list) {
                const Notation n = readNotation(text);
                if (n.base == 0 || n.base == 'd')
                    continue;
                const auto [it, inserted] = out.emplace(n.position, n.base);
                if (!inserted && it->second != n.base)
                    throw std::runtime_error("two maternal lines carry different bases at "
                                             + std::to_string(n.position));
            }
    return out;
}

std::set<std::int64_t> Lineages::mtTouched() const
{
    std::set<std::int64_t> out;
    for (const MtLine& line : mt)
        for (const auto* list : {&line.branchStates, &line.readDifferences})
            for (const std::string& text : *list)
                out.insert(readNotation(text).position);
    return out;
}

std::vector<std::string> Lineages::ySNPNames() const
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& line : y)
        if (line)
            for (const YBranchStep& step : line->path)
                for (const std::string& snp : step.snps)
                    if (seen.insert(snp).second)
                        out.push_back(snp);
    return out;
}

Lineages founderLineages(const Family& family)
{
    Lineages lineages;
    lineages.mt.resize(std::size_t(family.founderCount));
    lineages.y.resize(std::size_t(family.founderCount));
    for (const Person& person : family.people) {
        if (person.founder < 0)
            continue;
        const FounderLine* table = lineOf(person.name);
        lineages.mt[std::size_t(person.founder)] = mtLine(person.name, table);
        if (person.sex == Sex::male) {
            if (!table || !table->yHaplogroup)
                throw std::runtime_error("no paternal line for " + person.name);
            lineages.y[std::size_t(person.founder)] = yLine(person.name, table->yHaplogroup);
        }
    }
    return lineages;
}

void drawLineageDetails(Lineages& lineages, const Family& family, const MarkerSet& markers, std::uint64_t seed)
{
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    const std::string& reference = mtReference();
    // Private mutations stay off every position the phylogeny names, the chip's markers and the lines' own
    // differences.
    std::set<std::int64_t> taken = lineages.mtTouched();
    for (const auto& edge : tree.edgePolys)
        for (const std::string& poly : edge)
            taken.insert(PhyloTreeMT::leadingNumber(poly));
    for (std::size_t m = markers.begin[chromMT]; m < markers.begin[chromMT + 1]; ++m)
        taken.insert(markers.markers[m].position);
    for (std::size_t f = 0; f < lineages.mt.size(); ++f) {
        MtLine& line = lineages.mt[f];
        Random random(seed, Stream::mtPrivate, std::uint64_t(f) * 2);
        const int count = fewestPrivateMutations + int(random.below(privateMutationSpread));
        while (int(line.privateMutations.size()) < count) {
            const std::int64_t position = 1 + std::int64_t(random.below(std::uint64_t(mtLength)));
            const char base = reference[std::size_t(position - 1)];
            if (base == 'N' || !taken.insert(position).second)
                continue;
            line.privateMutations.push_back(std::to_string(position) + transition(base));
        }
        sortDifferences(line.privateMutations);
    }

    lineages.ystr.assign(family.people.size(), std::nullopt);
    std::vector<std::set<std::size_t>> usedOnLine(std::size_t(family.founderCount));
    for (std::size_t i = 0; i < family.people.size(); ++i) {
        const Person& person = family.people[i];
        if (person.sex != Sex::male)
            continue;
        YSTRHaplotype haplotype;
        if (person.founder >= 0) {
            haplotype.values = ystrValues(lineOf(person.name)->ystr);
        } else {
            haplotype.values = lineages.ystr[std::size_t(person.father)]->values;
            Random random(seed, Stream::ystr, i);
            auto& used = usedOnLine[std::size_t(person.yFrom / 2)];
            stepOnce(haplotype, used, random);
            if (random.uniform() < secondStepShare)
                stepOnce(haplotype, used, random);
        }
        lineages.ystr[i] = std::move(haplotype);
    }
}

void inheritLineageAlleles(std::vector<std::vector<std::uint8_t>>& founderAlleles, const Family& family,
                           const Lineages& lineages, const MarkerSet& markers)
{
    for (const Person& person : family.people) {
        if (person.founder < 0)
            continue;
        auto& alleles = founderAlleles[std::size_t(person.mtFrom)];
        const std::vector<std::string> mutations = lineages.mt[std::size_t(person.founder)].mutations();
        for (std::size_t m = markers.begin[chromMT]; m < markers.begin[chromMT + 1]; ++m)
            alleles[m] = carries(mutations, markers.markers[m].position, markers.markers[m].alt) ? 1 : 0;
        if (person.yFrom < 0)
            continue;
        const std::set<std::string> derived = lineages.y[std::size_t(person.founder)]->derived();
        for (const auto& [snp, m] : markers.ySNP)
            founderAlleles[std::size_t(person.yFrom)][m] = derived.count(snp) ? 1 : 0;
    }
}

ReadSequence applyDifferences(const std::string& reference, const std::vector<std::string>& differences)
{
    std::map<std::int64_t, char> replaced;
    std::map<std::int64_t, std::string> inserted;
    for (const std::string& text : differences) {
        const Notation n = readNotation(text);
        if (n.position < 1 || n.position > std::int64_t(reference.size()))
            throw std::runtime_error("a difference outside the reference: " + text);
        if (n.base)
            replaced[n.position] = n.base;
        else
            inserted[n.position] += n.inserted;
    }
    ReadSequence read;
    read.bases.reserve(reference.size() + 16);
    read.positions.reserve(reference.size() + 16);
    for (std::int64_t p = 1; p <= std::int64_t(reference.size()); ++p) {
        const auto change = replaced.find(p);
        const char base = change == replaced.end() ? reference[std::size_t(p - 1)] : change->second;
        if (base != 'd') {
            read.bases.push_back(base);
            read.positions.push_back(std::int32_t(p));
        }
        if (const auto extra = inserted.find(p); extra != inserted.end())
            for (const char c : extra->second) {
                read.bases.push_back(c);
                read.positions.push_back(std::int32_t(p));
            }
    }
    return read;
}

bool carries(const std::vector<std::string>& differences, std::int64_t position, char base)
{
    const std::string wanted = std::to_string(position) + base;
    return std::find(differences.begin(), differences.end(), wanted) != differences.end();
}

} // namespace sorvid::sample
