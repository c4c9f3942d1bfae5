#include "engine/haplogroups/SNPClock.h"

#include "engine/foundation/BEDParser.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LineReader.h"
#include "platform/tasks/Error.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sorvid::SNPClock {

namespace {

// ----- companion files -----

bool isYRelated(const DNAFileSummary& file)
{
    return file.provenance.product.value_or(QString()).toLower().contains(QLatin1String("big y"))
        || file.kind == DNAFileKind::yDNA || (file.kind == DNAFileKind::regions && lowerExtension(file.url) == "bed");
}

/// The files of file's owner that belong to file's kit: with a kit number, the same number; without one,
/// only when the owner's Y files carry at most one kit number (else nobody can tell which kit it is).
std::vector<const DNAFileSummary*> sameKit(const DNAFileSummary& file, const std::vector<DNAFileSummary>& folderFiles)
{
    std::vector<const DNAFileSummary*> owners;
    std::vector<QString> kits;
    for (const DNAFileSummary& other : folderFiles) {
        if (other.owner != file.owner)
            continue;
        owners.push_back(&other);
        if (isYRelated(other) && other.provenance.kitNumber
            && std::find(kits.begin(), kits.end(), *other.provenance.kitNumber) == kits.end())
            kits.push_back(*other.provenance.kitNumber);
    }
    std::optional<QString> kit = file.provenance.kitNumber;
    if (!kit && kits.size() > 1)
        return {};
    if (!kit && kits.size() == 1)
        kit = kits.front();
    std::vector<const DNAFileSummary*> result;
    for (const DNAFileSummary* other : owners) {
        const bool passes =
            other->provenance.kitNumber ? kit && *other->provenance.kitNumber == *kit : kits.size() <= 1;
        if (passes)
            result.push_back(other);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const DNAFileSummary* a, const DNAFileSummary* b) { return a->url < b->url; });
    return result;
}

QString lowerFileName(const std::filesystem::path& path)
{
    return QString::fromStdString(path.filename().string()).toLower();
}

// ----- BED -----

constexpr std::int64_t bedChunkSize = 1 << 20;
// Coordinates beyond this are no chromosome position; such lines are skipped so that sums cannot overflow.
constexpr std::int64_t largestCoordinate = std::int64_t(1) << 40;

bool isChromosomeY(std::string_view name)
{
    name = trimAscii(name);
    if (startsWithNoCase(name, "chr"))
        name.remove_prefix(3);
    return name == "Y" || name == "y";
}

std::vector<std::string_view> bedFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == '\t' || line[i] == ' ') {
            if (i > start)
                fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    return fields;
}

// ----- statistics -----

constexpr double centralLow = 0.02425;
constexpr double centralHigh = 1 - centralLow;
constexpr std::array<double, 6> acklamA{-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                                        1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
constexpr std::array<double, 5> acklamB{-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                        6.680131188771972e+01, -1.328068155288572e+01};
constexpr std::array<double, 6> acklamC{-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                        -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
constexpr std::array<double, 4> acklamD{7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                        3.754408661907416e+00};

double tail(double q)
{
    const auto& c = acklamC;
    const auto& d = acklamD;
    return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
         / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
}

constexpr double twoSidedLow = 0.025;
constexpr double twoSidedHigh = 0.975;

/// Half of the Wilson–Hilferty chi-square quantile for nu degrees of freedom, 0 when negative.
double halfChiSquare(double nu, double z)
{
    const double a = 2.0 / (9.0 * nu);
    const double root = 1 - a + z * std::sqrt(a);
    return std::max(0.0, nu * root * root * root / 2);
}

std::int64_t roundedYears(double value)
{
    constexpr double limit = 9.2e18; // inside the 64-bit range, so llround is defined
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return std::llround(value);
}

} // namespace

std::optional<std::filesystem::path> namedVariants(const DNAFileSummary& file,
                                                   const std::vector<DNAFileSummary>& folderFiles)
{
    const std::filesystem::path folder = file.url.parent_path();
    for (const DNAFileSummary* other : sameKit(file, folderFiles))
        if (other->url.parent_path() == folder && lowerFileName(other->url).contains(QLatin1String("named_variants"))
            && lowerExtension(other->url) == "csv")
            return other->url;
    return std::nullopt;
}

std::optional<std::int64_t> callableLength(const DNAFileSummary& file, const std::vector<DNAFileSummary>& folderFiles)
{
    const std::filesystem::path folder = file.url.parent_path();
    std::optional<std::filesystem::path> inFolder;
    std::optional<std::filesystem::path> below;
    for (const DNAFileSummary* other : sameKit(file, folderFiles)) {
        if (lowerExtension(other->url) != "bed")
            continue;
        const std::filesystem::path parent = other->url.parent_path();
        if (parent == folder && !inFolder)
            inFolder = other->url;
        else if (parent.parent_path() == folder && !below)
            below = other->url;
    }
    const auto bed = inFolder ? inFolder : below;
    if (!bed)
        return std::nullopt;
    try {
        return callableYBases(*bed);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::int64_t callableYBases(const std::filesystem::path& bedFile)
{
    return callableYBases(bedFile, largestBEDRegions);
}

std::int64_t callableYBases(const std::filesystem::path& bedFile, std::int64_t largestRegions)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> intervals;
    FileStreamingReader::scanLines(
        bedFile, bedChunkSize, noProgress, jobCancelCheck(), [&](std::string_view line, LineLocation) {
            if (line.empty() || line.front() == '#' || line.starts_with("track") || line.starts_with("browser"))
                return;
            const auto fields = bedFields(line);
            if (fields.size() < 3 || !isChromosomeY(fields[0]))
                return;
            const auto start = parseInt64(fields[1]);
            const auto end = parseInt64(fields[2]);
            if (!start || !end || *start < 0 || *start >= *end || *end > largestCoordinate)
                return;
            if (std::int64_t(intervals.size()) >= largestRegions)
                throw FileStreamingError::invalidFormat(
                    QStringLiteral("mehr als %1 Datensätze in einer Datei").arg(largestRegions));
            intervals.emplace_back(*start, *end);
        });
    std::stable_sort(intervals.begin(), intervals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::int64_t total = 0;
    std::optional<std::pair<std::int64_t, std::int64_t>> open;
    for (const auto& interval : intervals) {
        if (open && interval.first <= open->second) {
            open->second = std::max(open->second, interval.second);
            continue;
        }
        if (open)
            total = checkedAdd(total, open->second - open->first).value_or(std::numeric_limits<std::int64_t>::max());
        open = interval;
    }
    if (open)
        total = checkedAdd(total, open->second - open->first).value_or(std::numeric_limits<std::int64_t>::max());
    return total;
}

double normalQuantile(double p)
{
    if (p < centralLow)
        return tail(std::sqrt(-2 * std::log(p)));
    if (p > centralHigh)
        return -tail(std::sqrt(-2 * std::log(1 - p)));
    const auto& a = acklamA;
    const auto& b = acklamB;
    const double q = p - 0.5;
    const double r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q
         / (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

std::pair<double, double> poissonInterval(std::int64_t k)
{
    double low = 0;
    if (k > 0)
        low = halfChiSquare(2.0 * double(k), normalQuantile(twoSidedLow));
    double high = 0;
    const double nu = 2.0 * double(k) + 2;
    if (nu >= 1)
        high = halfChiSquare(nu, normalQuantile(twoSidedHigh));
    return {low, high};
}

YAge pairwise(std::int64_t differences, double yearsPerSNP)
{
    const auto [low, high] = poissonInterval(differences);
    return {roundedYears(yearsPerSNP * (double(differences) * 0.5)), roundedYears(yearsPerSNP * (low * 0.5)),
            roundedYears(yearsPerSNP * (high * 0.5))};
}

} // namespace sorvid::SNPClock
