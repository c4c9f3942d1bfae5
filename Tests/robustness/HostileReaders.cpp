#include "HostileReaders.h"

#include <algorithm>

namespace sorvid::robustness {

namespace {

/// One line past the longest a reader of lines accepts: 64 MiB by default (the VCF and FASTA readers),
/// 4 MiB for tables and BED.
constexpr qsizetype pastDefaultLine = (qsizetype(64) << 20) + 4096;
constexpr qsizetype pastTableLine = (qsizetype(4) << 20) + 4096;

bool isText(const Target& target, const QByteArray& seed)
{
    return target.shape == Shape::text || (target.wrap && !seed.contains('\0'));
}

qsizetype overlongLineFor(const Target& target)
{
    if (target.name == "fasta" || target.name.starts_with("vcf"))
        return pastDefaultLine;
    return pastTableLine;
}

QByteArray joined(const QByteArray& piece, int count, char separator)
{
    QByteArray text;
    text.reserve(qsizetype(count) * (piece.size() + 1));
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += separator;
        text += piece;
    }
    return text;
}

const QByteArray vcfHeader = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS1\n";

/// REF of 100,000 bases and a GT of 25,000 pieces: spelled out, 2.5 GB from 150 KB.
QByteArray longReferenceSpelledPerPiece()
{
    return vcfHeader + "1\t100\t.\t" + QByteArray(100'000, 'A') + "\tG\t50\tPASS\t.\tGT\t" + joined("0", 25'000, '/')
         + "\n1\t200\trs2\tC\tT\t50\tPASS\t.\tGT\t0/1\n";
}

/// 100,001 ALT alleles and a GT of 100,000 pieces: a lookup per piece through the list is quadratic.
QByteArray manyPiecesAmongManyAlleles()
{
    return vcfHeader + "1\t100\t.\tA\t" + joined("G", 100'001, ',') + "\t50\tPASS\t.\tGT\t" + joined("1", 100'000, '/')
         + "\n";
}

/// Many lines that each spell a REF of 60,000 bases four times: allowed one by one, and together no more
/// than a few times the file.
QByteArray manyLongTetraploidCalls()
{
    QByteArray text = vcfHeader;
    const QByteArray line = "\t.\t" + QByteArray(60'000, 'C') + "\tG\t50\tPASS\t.\tGT\t0/0/0/0\n";
    for (int i = 0; i < 200; ++i)
        text += "1\t" + QByteArray::number(1000 + i) + line;
    return text;
}

} // namespace

QByteArray withCarriageReturnsOnly(const QByteArray& text)
{
    QByteArray out = text;
    out.replace("\r\n", "\r");
    out.replace('\n', '\r');
    return out;
}

QByteArray cutInLastRecord(const QByteArray& text)
{
    QByteArray out = text;
    while (!out.isEmpty() && (out.back() == '\n' || out.back() == '\r'))
        out.chop(1);
    const qsizetype lineStart = std::max(out.lastIndexOf('\n'), out.lastIndexOf('\r')) + 1;
    qsizetype separator = -1;
    for (const char c : {'\t', ',', ';', ' '}) {
        const qsizetype at = out.indexOf(c, lineStart);
        if (at >= 0 && (separator < 0 || at < separator))
            separator = at;
    }
    // Past the first field and two bytes into the next, or halfway through a line without separators.
    const qsizetype keep = separator >= 0 ? separator + 3 : lineStart + (out.size() - lineStart) / 2;
    out.truncate(std::min(keep, out.size()));
    return out;
}

std::vector<HostileInput> hostileInputs(const std::vector<Target>& targets)
{
    std::vector<HostileInput> inputs;
    for (const Target& target : targets) {
        if (!isText(target, target.seed()))
            continue;
        const auto add = [&](const char* kind, std::function<QByteArray(const QByteArray& seed)> make) {
            inputs.push_back({target.name, kind, [make, seed = target.seed, wrap = target.wrap] {
                                  const QByteArray bytes = make(seed());
                                  return wrap ? wrap(bytes) : bytes;
                              }});
        };
        add("line ends of a CR alone", withCarriageReturnsOnly);
        add("the last record cut short", cutInLastRecord);
        const qsizetype overlong = overlongLineFor(target);
        add("a line past the longest allowed",
            [overlong](const QByteArray& seed) { return seed + QByteArray(overlong, 'A') + '\n'; });
        if (target.name.starts_with("vcf")) {
            add("a long REF spelled for every piece of a call",
                [](const QByteArray&) { return longReferenceSpelledPerPiece(); });
            add("a call of many pieces among many ALT alleles",
                [](const QByteArray&) { return manyPiecesAmongManyAlleles(); });
            add("many long tetraploid calls", [](const QByteArray&) { return manyLongTetraploidCalls(); });
        }
    }
    return inputs;
}

} // namespace sorvid::robustness
