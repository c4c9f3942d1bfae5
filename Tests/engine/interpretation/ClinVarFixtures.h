#pragma once
// Small invented ClinVar VCFs in the published layout: a header with its ##reference line, then one
// single-nucleotide record a line, sorted by chromosome (1 to 22, X, MT) and position. Every record is
// known to the test as a value, so that what the store gives back can be held against what was written.
// The lines are written by the sample's reference packages, the one writer of the format.

#include "ReferencePackages.h"
#include "support/TestDeflate.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvid::test {

using sample::ClinVarRecord;

inline QByteArray clinVarHeader(const char* reference = "GRCh37")
{
    return QByteArray::fromStdString(sample::clinVarHeader(reference));
}

inline QByteArray clinVarLine(const ClinVarRecord& r)
{
    return QByteArray::fromStdString(sample::clinVarLine(r));
}

/// mainCount records of the main table and otherCount uncertain or benign ones, mixed along the genome,
/// with a record of significance not_provided (kept by neither table) after every tenth.
inline std::vector<ClinVarRecord> clinVarRecords(int mainCount, int otherCount)
{
    return sample::clinVarRecords(mainCount, otherCount);
}

inline QByteArray clinVarVcf(const std::vector<ClinVarRecord>& records, const char* reference = "GRCh37")
{
    return QByteArray::fromStdString(sample::clinVarVcf(records, reference));
}

inline QByteArray gzipBytes(const QByteArray& data)
{
    return deflateBytes(data, 31, Z_DEFAULT_COMPRESSION);
}

} // namespace sorvid::test
