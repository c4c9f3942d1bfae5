#pragma once
// Small tables in the layout of the GWAS Catalog's full associations file, with invented rows, written by
// the sample's reference packages.

#include "ReferencePackages.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace sorvid::test {

using sample::gwasHeader;
using sample::gwasLine;
using sample::GWASRow;

/// A table of count usable rows rs1..rsN (risk allele alternating A, C, G, T) after an optional preamble.
inline QByteArray gwasTable(int count, const std::string& preamble = {}, const std::string& traitPrefix = "Trait ")
{
    return QByteArray::fromStdString(sample::gwasTable(count, preamble, traitPrefix));
}

} // namespace sorvid::test
