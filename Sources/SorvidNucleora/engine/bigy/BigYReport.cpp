#include "engine/bigy/BigYReport.h"

#include <algorithm>

namespace sorvid {

std::vector<std::filesystem::path> BigYDatasetFiles::all() const
{
    std::vector<std::filesystem::path> out;
    for (const auto* field : {&named, &privateVariants, &matches, &vcf, &bed, &bam, &bai, &snpResults, &ystr})
        if (*field)
            out.push_back(**field);
    return out;
}

const char* verdictKey(Verdict verdict)
{
    switch (verdict) {
    case Verdict::confirmed: return "verdict.confirmed";
    case Verdict::weak: return "verdict.weak";
    case Verdict::outsideRegions: return "verdict.outside";
    case Verdict::notInVCF: return "verdict.notInVCF";
    case Verdict::contradicted: return "verdict.contradicted";
    case Verdict::unchecked: break;
    }
    return "verdict.unchecked";
}

bool isClearlyConfirmed(const VariantCheck& check)
{
    return check.verdict == Verdict::confirmed && !check.caution;
}

const char* verdictKey(const VariantCheck& check)
{
    return check.verdict == Verdict::confirmed && check.caution ? "verdict.doubtful" : verdictKey(check.verdict);
}

int rawValue(Verdict verdict)
{
    return int(verdict);
}

std::optional<Verdict> verdictFromRaw(std::int64_t raw)
{
    for (Verdict verdict : allVerdicts)
        if (rawValue(verdict) == raw)
            return verdict;
    return std::nullopt;
}

namespace {

constexpr std::array<std::pair<ReadCaution, const char*>, 4> cautionNames{{
    {ReadCaution::lowMappingQuality, "lowMappingQuality"},
    {ReadCaution::manyUnmappable, "manyUnmappable"},
    {ReadCaution::mixedReads, "mixedReads"},
    {ReadCaution::excessDepth, "excessDepth"},
}};

} // namespace

QString rawValue(ReadCaution caution)
{
    for (const auto& [value, name] : cautionNames)
        if (value == caution)
            return QString::fromLatin1(name);
    return {};
}

std::optional<ReadCaution> readCautionFromRaw(const QString& raw)
{
    for (const auto& [value, name] : cautionNames)
        if (raw == QLatin1String(name))
            return value;
    return std::nullopt;
}

bool VariantCheck::derivedIsReference() const
{
    return site && !derived.isEmpty() && derived.compare(QString::fromStdString(site->ref), Qt::CaseInsensitive) == 0;
}

std::int64_t BigYReport::count(const std::vector<VariantCheck>& list, Verdict verdict)
{
    return std::int64_t(
        std::count_if(list.begin(), list.end(), [verdict](const VariantCheck& c) { return c.verdict == verdict; }));
}

std::vector<std::pair<QString, std::int64_t>> BigYReport::matchHaplogroupsByCount() const
{
    std::vector<std::pair<QString, std::int64_t>> pairs(matchHaplogroups.begin(), matchHaplogroups.end());
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return pairs;
}

} // namespace sorvid
