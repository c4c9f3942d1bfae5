#include "engine/intake/CompareCategory.h"

namespace sorvid {

namespace {

constexpr std::array<std::string_view, 6> keys{"compare.category.autosomal",  "compare.category.yVariants",
                                               "compare.category.yMatches",   "compare.category.ySTR",
                                               "compare.category.mtSequence", "compare.category.regions"};

} // namespace

std::string_view CompareCategory::localizationKey() const
{
    return keys[m_value];
}

std::optional<CompareCategory> CompareCategory::of(const DNAFileSummary& file)
{
    // Upper- then lower-casing makes the comparisons below case-insensitive the same way for every script.
    QString extension = QString::fromStdString(file.url.extension().string());
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
    extension = extension.toUpper().toLower();

    if (extension == u"csv" || extension == u"tsv" || extension == u"txt") {
        if (file.kind == DNAFileKind::yDNA) {
            const QString text =
                (file.name + QStringLiteral(" ") + file.provenance.product.value_or(QString())).toLower();
            // A Y-STR match table is a Y-STR table: the "y-str" test comes first.
            if (text.contains(u"y-str"))
                return ySTR;
            if (text.contains(u"match"))
                return yMatches;
            return yVariants;
        }
        if (file.kind == DNAFileKind::autosomal)
            return autosomal;
        return std::nullopt;
    }
    if (extension == u"vcf") {
        if (file.kind == DNAFileKind::yDNA)
            return yVariants;
        if (file.kind == DNAFileKind::mitochondrial)
            return std::nullopt;
        return autosomal;
    }
    if (extension == u"fasta" || extension == u"fa" || extension == u"fas" || extension == u"fna") {
        if (file.kind == DNAFileKind::mitochondrial)
            return mtSequence;
        return std::nullopt;
    }
    if (extension == u"bed")
        return regions;
    return std::nullopt;
}

} // namespace sorvid
