#include "engine/genealogy/UploadExport.h"

#include "engine/content/Localization.h"
#include "engine/coordinates/GenomeBuild.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "platform/files/ChosenTarget.h"
#include "platform/tasks/Error.h"

#include <system_error>
#include <variant>

namespace sorvid {

QString rawValue(UploadFormat format)
{
    switch (format) {
    case UploadFormat::twentyThreeAndMe: return QStringLiteral("twentyThreeAndMe");
    case UploadFormat::ancestry: return QStringLiteral("ancestry");
    case UploadFormat::ftdna: return QStringLiteral("ftdna");
    }
    return {};
}

QString localizationKey(UploadFormat format)
{
    return QStringLiteral("upload.format.") + rawValue(format);
}

QString suggestedFileName(const DNAFileSummary& file, UploadFormat format)
{
    QString stem = QString::fromStdString(file.url.stem().string());
    if (stem.isEmpty())
        stem = QStringLiteral("dna");
    const QString extension = format == UploadFormat::ftdna ? QStringLiteral(".csv") : QStringLiteral(".txt");
    return stem + QLatin1Char('-') + rawValue(format) + extension;
}

namespace UploadExport {

namespace {

/// The bases of a call, upper-cased: one or two of A, C, G, T, and D and I for the deletions and
/// insertions some chips report. Anything else (the no-call marks "--", "00", "??", half calls) is none.
bool normalizedCall(std::string_view text, std::string& out)
{
    out.clear();
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '/' || c == '|')
            continue;
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
        if (c != 'A' && c != 'C' && c != 'G' && c != 'T' && c != 'D' && c != 'I')
            return false;
        out.push_back(c);
    }
    return out.size() == 1 || out.size() == 2;
}

/// The layout's code of a normalised chromosome name (1-22, X, Y, XY, MT); empty for any other.
std::string_view chromosomeCode(std::string_view name, UploadFormat format)
{
    const bool numeric = format == UploadFormat::ancestry;
    if (name == "X")
        return numeric ? "23" : "X";
    if (name == "Y")
        return numeric ? "24" : "Y";
    if (name == "XY")
        return numeric ? "25" : "X";
    if (name == "MT")
        return numeric ? "26" : "MT";
    if (name.empty() || name.size() > 2)
        return {};
    for (char c : name)
        if (c < '0' || c > '9')
            return {};
    int number = 0;
    for (char c : name)
        number = number * 10 + (c - '0');
    if (number < 1 || number > 22 || name.front() == '0')
        return {};
    return name;
}

void append(QByteArray& out, std::string_view text)
{
    out.append(text.data(), qsizetype(text.size()));
}

void header(QByteArray& out, UploadFormat format)
{
    switch (format) {
    case UploadFormat::twentyThreeAndMe:
        append(out, "# Raw genotype data converted for upload.\n"
                    "# Positions refer to the human reference assembly build 37 (GRCh37).\n"
                    "# -- marks a marker without a call.\n"
                    "# rsid\tchromosome\tposition\tgenotype\n");
        return;
    case UploadFormat::ancestry:
        append(out, "#Raw genotype data converted for upload.\n"
                    "#Positions refer to the human reference assembly build 37 (GRCh37).\n"
                    "#Chromosome 23 is X, 24 is Y, 25 the pseudo-autosomal region and 26 the mtDNA.\n"
                    "#A 0 in both allele columns marks a marker without a call.\n"
                    "rsid\tchromosome\tposition\tallele1\tallele2\n");
        return;
    case UploadFormat::ftdna: append(out, "RSID,CHROMOSOME,POSITION,RESULT\n"); return;
    }
}

} // namespace

QString wrongBuildMessage()
{
    return t("upload.error.build");
}

QString sameFileMessage()
{
    return t("upload.error.sameFile");
}

bool acceptsBuild(const DNAFileSummary& file)
{
    const std::optional<QString>& label = file.provenance.referenceBuild;
    if (!label || label->trimmed().isEmpty())
        return true;
    return GenomeBuilds::from(label) == GenomeBuild::grch37;
}

bool isSameFile(const std::filesystem::path& source, const std::filesystem::path& target)
{
    std::error_code error;
    if (std::filesystem::equivalent(source, target, error))
        return true;
    // A target that does not exist yet can still name the source through a link in a folder above it or
    // through "..": compare the resolved paths.
    const std::filesystem::path a = std::filesystem::weakly_canonical(source, error);
    if (error)
        return source.lexically_normal() == target.lexically_normal();
    const std::filesystem::path b = std::filesystem::weakly_canonical(target, error);
    if (error)
        return source.lexically_normal() == target.lexically_normal();
    return a == b;
}

QByteArray encode(const std::filesystem::path& source, UploadFormat format, Result* result, const ProgressFn& progress)
{
    const LoadedContent content = CSVGenotypeParser().read(source, progress, jobCancelCheck());
    const auto* variants = std::get_if<VariantsContent>(&content.value);
    if (!variants || !variants->records || variants->records->size() == 0)
        throw Error(t("upload.error.noMarkers"));
    const VariantList& list = *variants->records;

    Result counts;
    QByteArray out;
    out.reserve(qsizetype(list.size()) * 28 + 512);
    header(out, format);
    std::string call;
    std::string position;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string_view chromosome = chromosomeCode(list.chromosome(i), format);
        const std::string_view name = list.name(i);
        if (chromosome.empty() || list.position(i) < 1 || name.empty()) {
            ++counts.skipped;
            continue;
        }
        const bool called = normalizedCall(list.genotype(i), call);
        if (!called)
            ++counts.noCalls;
        // Two-letter calls in every layout but the one that writes a chromosome present once as one letter.
        if (called && call.size() == 1 && format != UploadFormat::twentyThreeAndMe)
            call.push_back(call.front());
        position = std::to_string(list.position(i));
        switch (format) {
        case UploadFormat::twentyThreeAndMe:
            append(out, name), out.append('\t'), append(out, chromosome), out.append('\t');
            append(out, position), out.append('\t'), append(out, called ? std::string_view(call) : "--");
            break;
        case UploadFormat::ancestry:
            append(out, name), out.append('\t'), append(out, chromosome), out.append('\t');
            append(out, position), out.append('\t');
            if (called)
                out.append(call[0]), out.append('\t'), out.append(call[1]);
            else
                append(out, "0\t0");
            break;
        case UploadFormat::ftdna:
            out.append('"'), append(out, name), append(out, "\",\""), append(out, chromosome), append(out, "\",\"");
            append(out, position), append(out, "\",\""), append(out, called ? std::string_view(call) : "--");
            out.append('"');
            break;
        }
        out.append('\n');
        ++counts.written;
    }
    if (counts.written == 0)
        throw Error(t("upload.error.noMarkers"));
    if (result)
        *result = counts;
    return out;
}

Result write(const DNAFileSummary& file, UploadFormat format, const std::filesystem::path& target,
             const ProgressFn& progress)
{
    if (!acceptsBuild(file))
        throw Error(wrongBuildMessage());
    if (target.empty() || isSameFile(file.url, target) || (file.archiveURL && isSameFile(*file.archiveURL, target)))
        throw Error(sameFileMessage());
    ChosenTarget::check(target);
    Result result;
    const QByteArray bytes = encode(file.url, format, &result, progress);
    throwIfCancelled();
    ChosenTarget::write(target, bytes);
    return result;
}

} // namespace UploadExport

} // namespace sorvid
