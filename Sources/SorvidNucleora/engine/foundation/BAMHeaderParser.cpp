#include "engine/foundation/BAMHeaderParser.h"

#include "engine/content/Localization.h"
#include "engine/foundation/BAIIndexReader.h"
#include "engine/foundation/BAMHeaderReader.h"
#include "engine/foundation/BuildLabels.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <QRegularExpression>

namespace sorvid {

namespace {

constexpr qsizetype assemblyTagLength = 40;

using Attributes = std::map<QString, QString>;

struct SAMLine {
    QString tag;
    Attributes fields;
};

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == '\n' || u == '\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

std::vector<SAMLine> samLines(const QString& text)
{
    std::vector<SAMLine> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        const QString line = text.mid(start, i - start).trimmed();
        start = i + 1;
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(u'\t');
        SAMLine parsed;
        parsed.tag = parts[0];
        for (qsizetype p = 1; p < parts.size(); ++p) {
            QStringView field = parts[p];
            while (field.startsWith(u':'))
                field = field.mid(1);
            const qsizetype colon = field.indexOf(u':');
            if (colon <= 0 || colon + 1 >= field.size())
                continue;
            parsed.fields[field.left(colon).toString()] = field.mid(colon + 1).toString();
        }
        lines.push_back(std::move(parsed));
    }
    return lines;
}

std::optional<QString> valueOf(const Attributes& fields, const char* key)
{
    const auto it = fields.find(QString::fromLatin1(key));
    if (it == fields.end())
        return std::nullopt;
    return it->second;
}

QString grouped(std::int64_t value)
{
    return groupedNumber(value, rawValue(Localization::shared().language()));
}

} // namespace

LoadedContent BAMHeaderParser::read(const std::filesystem::path& file, const ProgressFn& progress,
                                    const CancelCheck& isCancelled) const
{
    progress(0.1);
    if ((isCancelled && isCancelled()) || jobCancelled())
        throw FileStreamingError::cancelled();
    const BAMHeader header = BAMHeaderReader::read(file, BAMHeaderReader::headerBudget);
    progress(0.5);

    BAMMetadata metadata;
    std::vector<BAMReferenceSequence> sqReferences;
    for (SAMLine& line : samLines(header.text)) {
        if (line.tag == QStringLiteral("@HD")) {
            metadata.formatVersion = valueOf(line.fields, "VN");
            metadata.sortingOrder = valueOf(line.fields, "SO");
        } else if (line.tag == QStringLiteral("@SQ")) {
            if (const auto name = valueOf(line.fields, "SN")) {
                const auto length = valueOf(line.fields, "LN");
                const QByteArray digits = length ? length->toUtf8() : QByteArray();
                sqReferences.push_back(
                    {*name, parseInt64(std::string_view(digits.constData(), std::size_t(digits.size()))).value_or(0)});
            }
        } else if (line.tag == QStringLiteral("@RG")) {
            metadata.readGroups.push_back(std::move(line.fields));
        } else if (line.tag == QStringLiteral("@PG")) {
            metadata.programLines.push_back(std::move(line.fields));
        }
    }
    metadata.referenceSequences = header.references.empty() ? std::move(sqReferences) : header.references;
    metadata.rawHeaderText = header.text;
    const auto& references = metadata.referenceSequences;

    const auto indexFile = BAIIndexReader::indexURL(file);
    metadata.hasBaiIndex = indexFile.has_value();
    std::optional<BAIStatistics> statistics;
    std::int64_t totalMapped = 0;
    std::int64_t unmappedTotal = 0;
    if (indexFile) {
        try {
            statistics = BAIIndexReader::read(*indexFile);
        } catch (const Error&) {
        }
        if (statistics && statistics->mapped.size() != references.size())
            statistics.reset();
        // Counts from a damaged index can be anything: statistics whose sums leave the 64-bit range, or
        // that are negative, are not used.
        if (statistics) {
            bool usable = true;
            for (std::size_t i = 0; usable && i < statistics->mapped.size(); ++i) {
                const auto mapped = checkedAdd(totalMapped, statistics->mapped[i]);
                const auto unmapped = checkedAdd(unmappedTotal, statistics->unmapped[i]);
                usable = mapped && unmapped && statistics->mapped[i] >= 0 && statistics->unmapped[i] >= 0;
                if (usable) {
                    totalMapped = *mapped;
                    unmappedTotal = *unmapped;
                }
            }
            if (usable && statistics->noCoordinate) {
                const std::uint64_t extra = *statistics->noCoordinate;
                const auto sum =
                    extra <= std::uint64_t(INT64_MAX) ? checkedAdd(unmappedTotal, std::int64_t(extra)) : std::nullopt;
                usable = sum.has_value();
                if (usable)
                    unmappedTotal = *sum;
            }
            if (!usable) {
                statistics.reset();
                totalMapped = 0;
                unmappedTotal = 0;
            }
        }
    }
    progress(0.8);

    std::int64_t yReads = 0;
    std::int64_t mtReads = 0;
    if (statistics) {
        for (std::size_t i = 0; i < references.size(); ++i)
            metadata.mappedReads[references[i].name] = statistics->mapped[i];
        auto mappedOf = [&](const char* name) {
            const auto it = metadata.mappedReads.find(QString::fromLatin1(name));
            return it == metadata.mappedReads.end() ? std::int64_t(0) : it->second;
        };
        // Each term is at most the total, which fits: the sums of two fit as well.
        yReads = mappedOf("chrY") + mappedOf("Y");
        mtReads = mappedOf("chrM") + mappedOf("MT");
        metadata.unmappedTotal = unmappedTotal;
    }

    bool bigYLibrary = false;
    for (const Attributes& group : metadata.readGroups)
        if (const auto library = valueOf(group, "LB");
            library && library->contains(QStringLiteral("big y"), Qt::CaseInsensitive))
            bigYLibrary = true;

    DNAFileKind kind = DNAFileKind::sequence;
    if (totalMapped == 0) {
        kind = bigYLibrary ? DNAFileKind::yDNA : DNAFileKind::sequence;
    } else if (double(yReads) / double(totalMapped) > yShareThreshold) {
        kind = DNAFileKind::yDNA;
    } else if (double(mtReads) / double(totalMapped) > mtShareThreshold) {
        kind = DNAFileKind::mitochondrial;
    } else if (bigYLibrary) {
        kind = DNAFileKind::yDNA;
    }

    DatasetSummary summary;
    summary.kind = kind;
    summary.formatName =
        QStringLiteral("BAM (SAM v") + metadata.formatVersion.value_or(QStringLiteral("1.x")) + QStringLiteral(")");
    summary.totalRecords = totalMapped;
    if (statistics)
        for (const BAMReferenceSequence& reference : references)
            if (const std::int64_t count = metadata.mappedReads[reference.name]; count >= 1)
                summary.chromosomeCounts.emplace_back(reference.name, count);

    const QString unknown = QStringLiteral("unknown");
    auto& attributes = summary.headerAttributes;
    attributes.emplace_back(QStringLiteral("SAM Version"), metadata.formatVersion.value_or(unknown));
    attributes.emplace_back(QStringLiteral("Sorting Order"), metadata.sortingOrder.value_or(unknown));
    attributes.emplace_back(QStringLiteral("Reference Contigs"), QString::number(references.size()));
    attributes.emplace_back(QStringLiteral("Read Groups"), QString::number(metadata.readGroups.size()));
    attributes.emplace_back(QStringLiteral("Alignment Programs"), QString::number(metadata.programLines.size()));
    attributes.emplace_back(QStringLiteral("Index (.bai)"),
                            indexFile ? toQString(indexFile->filename()) : QStringLiteral("\u2014"));
    if (statistics) {
        attributes.emplace_back(QStringLiteral("Mapped Reads (BAI)"), grouped(totalMapped));
        attributes.emplace_back(QStringLiteral("Unmapped Reads (BAI)"), grouped(unmappedTotal));
        if (totalMapped > 0)
            attributes.emplace_back(QStringLiteral("chrY share"),
                                    decimalNumber(100.0 * double(yReads) / double(totalMapped), 1)
                                        + QStringLiteral(" %"));
    }
    if (!metadata.readGroups.empty()) {
        if (const auto library = valueOf(metadata.readGroups.front(), "LB"))
            attributes.emplace_back(QStringLiteral("Library (LB)"), *library);
        if (const auto sample = valueOf(metadata.readGroups.front(), "SM"))
            attributes.emplace_back(QStringLiteral("Sample (SM)"), *sample);
    }
    if (!metadata.programLines.empty())
        if (const auto id = valueOf(metadata.programLines.front(), "ID"))
            attributes.emplace_back(QStringLiteral("Main Program"),
                                    *id + u' ' + valueOf(metadata.programLines.front(), "VN").value_or(QString()));

    summary.warnings.push_back(QStringLiteral("warning.bamHeaderOnly"));
    if (!statistics)
        summary.warnings.push_back(QStringLiteral("warning.bamNoIndex"));
    if (kind == DNAFileKind::yDNA)
        summary.haplogroupHint = QStringLiteral("Y-DNA sequencing reads (e.g. Big Y)");

    summary.detectedReference = ProvenanceDetector::referenceBuild(references);
    if (!summary.detectedReference) {
        const qsizetype tag = header.text.indexOf(QStringLiteral("AS:"));
        if (tag >= 0) {
            const qsizetype from = tag + 3;
            const qsizetype next = header.text.indexOf(QStringLiteral("AS:"), from);
            const QString assembly = header.text.mid(from, (next < 0 ? header.text.size() : next) - from);
            summary.detectedReference = ProvenanceDetector::normalizeBuild(leftCharacters(assembly, assemblyTagLength));
        }
    }

    progress(1.0);
    return LoadedContent{BamContent{std::move(metadata), std::move(summary)}};
}

} // namespace sorvid
