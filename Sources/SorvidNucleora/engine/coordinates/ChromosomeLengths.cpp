#include "engine/coordinates/ChromosomeLengths.h"

namespace sorvid::ChromosomeLengths {

namespace {

// Lengths of the GRCh37 and GRCh38 primary assemblies, in the order of order().
constexpr std::array<std::int64_t, 25> lengths37{
    249250621, 243199373, 198022430, 191154276, 180915260, 171115067, 159138663, 146364022, 141213431,
    135534747, 135006516, 133851895, 115169878, 107349540, 102531392, 90354753,  81195210,  78077248,
    59128983,  63025520,  48129895,  51304566,  155270560, 59373566,  16569};
constexpr std::array<std::int64_t, 25> lengths38{
    248956422, 242193529, 198295559, 190214555, 181538259, 170805979, 159345973, 145138636, 138394717,
    133797422, 135086622, 133275309, 114364328, 107043718, 101991189, 90338345,  83257441,  80373285,
    58617616,  64444167,  46709983,  50818468,  156040895, 57227415,  16569};

std::map<QString, std::int64_t> table(const std::array<std::int64_t, 25>& lengths)
{
    std::map<QString, std::int64_t> result;
    for (std::size_t i = 0; i < lengths.size(); ++i)
        result.emplace(order()[i], lengths[i]);
    return result;
}

} // namespace

const std::array<QString, 25>& order()
{
    static const std::array<QString, 25> names = [] {
        std::array<QString, 25> result;
        for (int i = 0; i < 22; ++i)
            result[std::size_t(i)] = QString::number(i + 1);
        result[22] = QStringLiteral("X");
        result[23] = QStringLiteral("Y");
        result[24] = QStringLiteral("MT");
        return result;
    }();
    return names;
}

const std::map<QString, std::int64_t>& grch37()
{
    static const auto result = table(lengths37);
    return result;
}

const std::map<QString, std::int64_t>& grch38()
{
    static const auto result = table(lengths38);
    return result;
}

const std::map<QString, std::int64_t>& forBuild(GenomeBuild build)
{
    return build == GenomeBuild::grch38 ? grch38() : grch37();
}

QString normalize(const QString& name)
{
    QString result = name.toUpper();
    if (result.startsWith(QLatin1String("CHR")))
        result.remove(0, 3);
    if (result == QLatin1String("M"))
        result = QStringLiteral("MT");
    if (result == QLatin1String("23"))
        result = QStringLiteral("X");
    if (result == QLatin1String("24"))
        result = QStringLiteral("Y");
    return result;
}

std::optional<GenomeBuild> buildOfChromosome1(std::int64_t length)
{
    if (length == lengths37[0])
        return GenomeBuild::grch37;
    if (length == lengths38[0])
        return GenomeBuild::grch38;
    return std::nullopt;
}

} // namespace sorvid::ChromosomeLengths
