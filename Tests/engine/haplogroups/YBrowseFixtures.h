#pragma once
// Small Y-SNP lists in the layout of the YBrowse VCF, for the position table, its store and the tools.
// Positions and names are invented.

#include "support/TestDeflate.h"

#include <QByteArray>

#include <zlib.h>

namespace sorvid::test {

inline const QByteArray ybrowseHeader = "##fileformat=VCFv4.1\n"
                                        "##source=YBrowse\n"
                                        "##INFO=<ID=AA,Number=1,Type=String,Description=\"Ancestral allele\">\n"
                                        "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n";

/// One data line: ancestral REF, derived ALT, as YBrowse writes its SNPs.
inline QByteArray ybrowseLine(std::int64_t position, const QByteArray& names, char ancestral, char derived)
{
    return "chrY\t" + QByteArray::number(position) + '\t' + names + '\t' + ancestral + '\t' + derived
         + "\t.\t.\tNS=1;AA=" + ancestral + ";Primary=1\n";
}

/// A list of `positions` SNPs named "FX1", "FX2", ... at 1,000,000, 1,000,010, ... (ancestral C, derived T),
/// followed by extra lines.
inline QByteArray ybrowseList(int positions, const QByteArray& extra = {})
{
    QByteArray text = ybrowseHeader;
    for (int i = 1; i <= positions; ++i)
        text += ybrowseLine(1000000 + std::int64_t(i) * 10, "FX" + QByteArray::number(i), 'C', 'T');
    return text + extra;
}

inline QByteArray gzipped(const QByteArray& data)
{
    return deflateBytes(data, 31, Z_DEFAULT_COMPRESSION);
}

} // namespace sorvid::test
