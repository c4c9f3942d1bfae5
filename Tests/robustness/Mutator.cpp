#include "Mutator.h"

#include <QByteArrayList>

#include <algorithm>
#include <array>
#include <vector>

namespace sorvid::robustness {

std::uint64_t Random::next()
{
    // splitmix64
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

namespace {

const std::vector<QByteArray>& extremeNumbers()
{
    static const std::vector<QByteArray> numbers = {
        "0",
        "-1",
        "-0",
        "2147483647",
        "2147483648",
        "-2147483649",
        "4294967296",
        "9223372036854775807",
        "9223372036854775808",
        "-9223372036854775808",
        "-9223372036854775809",
        "18446744073709551616",
        "1e308",
        "-1e308",
        "1e309",
        "1e-400",
        "NaN",
        "nan",
        "inf",
        "-inf",
        "0x7fffffff",
        "1.",
        ".5",
        "+7",
        "1,5",
        "99999999999999999999999999999999999999",
        QByteArray(600, '9'),
        "-" + QByteArray(300, '9'),
        "0." + QByteArray(400, '0') + "1",
    };
    return numbers;
}

qsizetype position(const QByteArray& bytes, Random& random)
{
    return qsizetype(random.below(std::uint64_t(bytes.size()) + 1));
}

void cut(QByteArray& bytes, Random& random)
{
    bytes.truncate(position(bytes, random));
}

void flipBits(QByteArray& bytes, Random& random)
{
    if (bytes.isEmpty())
        return;
    const int flips = 1 + int(random.below(8));
    for (int i = 0; i < flips; ++i) {
        const auto at = qsizetype(random.below(std::uint64_t(bytes.size())));
        bytes[at] = char(bytes[at] ^ char(1 << random.below(8)));
    }
}

void setBytes(QByteArray& bytes, Random& random)
{
    if (bytes.isEmpty())
        return;
    static constexpr std::array<char, 10> special = {'\0', '\xff', '\x7f', '\x80', '\t', ',', '\n', '"', '\\', '#'};
    const int count = 1 + int(random.below(6));
    for (int i = 0; i < count; ++i) {
        const auto at = qsizetype(random.below(std::uint64_t(bytes.size())));
        bytes[at] = random.chance(50) ? special[random.below(special.size())] : char(random.below(256));
    }
}

void repeatSlice(QByteArray& bytes, Random& random)
{
    if (bytes.isEmpty())
        return;
    const qsizetype start = qsizetype(random.below(std::uint64_t(bytes.size())));
    const qsizetype length = 1 + qsizetype(random.below(std::uint64_t(std::min<qsizetype>(256, bytes.size() - start))));
    const QByteArray slice = bytes.mid(start, length);
    const std::uint64_t wanted = random.chance(20) ? 100'000 : 2 + random.below(2'000);
    const auto times = qsizetype(std::min<std::uint64_t>(wanted, std::uint64_t(maximumMutatedBytes / length)));
    if (times <= 0)
        return;
    QByteArray repeated;
    repeated.reserve(slice.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        repeated.append(slice);
    bytes.insert(start, repeated);
    if (bytes.size() > maximumMutatedBytes)
        bytes.truncate(maximumMutatedBytes);
}

void deleteSlice(QByteArray& bytes, Random& random)
{
    if (bytes.isEmpty())
        return;
    const qsizetype start = qsizetype(random.below(std::uint64_t(bytes.size())));
    bytes.remove(start, 1 + qsizetype(random.below(std::uint64_t(std::min<qsizetype>(512, bytes.size() - start)))));
}

// Replaces a run of digits (with its sign and fraction) by an extreme number.
void extremeText(QByteArray& bytes, Random& random)
{
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype i = 0; i < bytes.size();) {
        if (bytes[i] >= '0' && bytes[i] <= '9') {
            qsizetype begin = i;
            if (begin > 0 && (bytes[begin - 1] == '-' || bytes[begin - 1] == '+'))
                --begin;
            while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == '.' || bytes[i] == 'e'))
                ++i;
            runs.emplace_back(begin, i - begin);
        } else {
            ++i;
        }
    }
    const auto& numbers = extremeNumbers();
    const QByteArray& number = numbers[random.below(numbers.size())];
    if (runs.empty()) {
        bytes.insert(position(bytes, random), number);
        return;
    }
    const int replacements = 1 + int(random.below(3));
    for (int i = 0; i < replacements && !runs.empty(); ++i) {
        const auto pick = random.below(runs.size());
        const auto [at, length] = runs[pick];
        bytes.replace(at, length, numbers[random.below(numbers.size())]);
        runs.erase(runs.begin() + qsizetype(pick), runs.end()); // later runs have moved
    }
}

// Overwrites a little-endian integer at a random offset with a boundary value.
void extremeBinary(QByteArray& bytes, Random& random)
{
    if (bytes.size() < 4)
        return;
    static constexpr std::array<std::uint64_t, 9> values = {
        0,     1,         0x7fffffffULL, 0x80000000ULL, 0xffffffffULL, 0x7fffffffffffffffULL, 0x8000000000000000ULL,
        ~0ULL, 0x10000ULL};
    const std::uint64_t value = values[random.below(values.size())];
    const int width = random.chance(50) || bytes.size() < 8 ? 4 : 8;
    qsizetype at = qsizetype(random.below(std::uint64_t(bytes.size() - width + 1)));
    if (random.chance(70))
        at &= ~qsizetype(3);
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

void lineEndings(QByteArray& bytes, Random& random)
{
    switch (random.below(5)) {
    case 0: bytes.replace("\n", "\r\n"); break;
    case 1: bytes.replace("\n", "\r"); break;
    case 2: bytes.replace("\n", "\n\r"); break;
    case 3: bytes.replace("\n", ""); break;
    default: bytes.replace("\t", "\n"); break;
    }
}

void byteOrderMark(QByteArray& bytes, Random& random)
{
    static const std::array<QByteArray, 4> marks = {QByteArray("\xef\xbb\xbf"), QByteArray("\xff\xfe"),
                                                    QByteArray("\xfe\xff"), QByteArray("\xef\xbb\xbf\xef\xbb\xbf")};
    bytes.prepend(marks[random.below(marks.size())]);
}

void junk(QByteArray& bytes, Random& random)
{
    const qsizetype length = 1 + qsizetype(random.below(random.chance(10) ? 65536 : 64));
    QByteArray noise(length, '\0');
    for (char& c : noise)
        c = char(random.below(256));
    if (random.chance(15))
        bytes = noise;
    else
        bytes.insert(position(bytes, random), noise);
}

void duplicateLine(QByteArray& bytes, Random& random)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 2)
        return;
    const QByteArray line = lines[qsizetype(random.below(std::uint64_t(lines.size())))] + '\n';
    const auto times = 1 + qsizetype(random.below(50));
    QByteArray repeated;
    for (qsizetype i = 0; i < times; ++i)
        repeated.append(line);
    const qsizetype at = bytes.indexOf('\n', position(bytes, random));
    bytes.insert(at < 0 ? bytes.size() : at + 1, repeated);
}

} // namespace

std::string mutate(QByteArray& bytes, Shape shape, Random& random)
{
    using Mutation = void (*)(QByteArray&, Random&);
    struct Named {
        const char* name;
        Mutation apply;
        int weight;
    };
    static const std::array<Named, 12> mutations = {{
        {"cut", cut, 10},
        {"flip", flipBits, 14},
        {"set", setBytes, 10},
        {"repeat", repeatSlice, 8},
        {"delete", deleteSlice, 8},
        {"number", extremeText, 14},
        {"integer", extremeBinary, 6},
        {"line-ends", lineEndings, 5},
        {"bom", byteOrderMark, 4},
        {"junk", junk, 6},
        {"duplicate-line", duplicateLine, 5},
        {"empty", [](QByteArray& b, Random&) { b.clear(); }, 1},
    }};
    int total = 0;
    for (const Named& m : mutations)
        total += m.weight * (shape == Shape::binary && m.apply == extremeBinary ? 4 : 1);
    std::string names;
    const int count = 1 + int(random.below(4));
    for (int i = 0; i < count; ++i) {
        int pick = int(random.below(std::uint64_t(total)));
        for (const Named& m : mutations) {
            pick -= m.weight * (shape == Shape::binary && m.apply == extremeBinary ? 4 : 1);
            if (pick < 0) {
                m.apply(bytes, random);
                names += (names.empty() ? "" : "+") + std::string(m.name);
                break;
            }
        }
    }
    return names;
}

} // namespace sorvid::robustness
