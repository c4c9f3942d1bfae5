#pragma once
// ClinVarCollector sorts the lines of one ClinVar VCF, as they stream in, into the two tables of a build:
// pathogenic, risk-factor, drug-response, protective and conflicting records become lines of the main
// table, uncertain and benign ones records of the compact table, and the rest is dropped. Lines that are
// no single-nucleotide record are skipped. One collector per file, used by one thread.

#include "engine/coordinates/GenomeBuild.h"
#include "engine/interpretation/ClinVarEntry.h"
#include "engine/interpretation/ClinVarOtherTable.h"

#include <QByteArray>

#include <string>
#include <string_view>

namespace sorvid {

class ClinVarCollector {
public:
    /// The collector of a VCF that is meant to hold positions of build.
    explicit ClinVarCollector(GenomeBuild build);

    /// Takes one line without its line feed. Throws FileStreamingError::invalidFormat when a
    /// "##reference=" header line names another assembly than the collector's build, so that a file of
    /// the other build can never be installed as this one.
    void addLine(std::string_view line);

    std::size_t mainCount() const { return m_mainCount; }
    std::size_t otherCount() const { return m_other.size(); }

    /// The main table's text: its lines joined by line feeds, none after the last.
    QByteArray mainTable() const;
    /// The compact table's file.
    QByteArray otherTable() { return m_other.encoded(); }

private:
    void checkReference(std::string_view label) const;

    GenomeBuild m_build;
    ClinVarEntry m_scratch; // reused for every line, so that no line allocates
    std::string m_main;
    std::size_t m_mainCount = 0;
    ClinVarOtherTable::Builder m_other;
};

} // namespace sorvid
