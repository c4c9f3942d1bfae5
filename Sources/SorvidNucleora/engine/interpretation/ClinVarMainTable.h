#pragma once
// The main ClinVar table of one build in memory: the records of the categories a findings list shows by
// default, plus the conflicting ones. The file's text is kept as it is, with an index of its lines sorted
// by position key, so that half a million records cost their text and 16 bytes each; a line becomes a
// ClinVarEntry only when its position is asked about.
//
// The file is UTF-8 text, one ClinVarEntry::tsv() line per record in the order of the VCF, lines
// separated by single line feeds and no line feed after the last.

#include "engine/interpretation/ClinVarEntry.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace sorvid {

class ClinVarMainTable {
public:
    /// Indexes the lines of text. Empty lines, lines that ClinVarEntry::fromTsv does not read and lines
    /// whose position has no key are skipped.
    explicit ClinVarMainTable(QByteArray text);

    /// The entries at one position, in file order; empty when there are none.
    std::vector<ClinVarEntry> entries(std::int64_t chromosome, std::int64_t position) const;

    /// Every entry, in order of position and, within a position, of the file.
    std::vector<ClinVarEntry> all() const;

    std::size_t size() const { return m_lines.size(); }
    /// Lines that held text but could not be read.
    std::size_t skipped() const { return m_skipped; }

private:
    struct Line {
        std::uint64_t key;
        std::uint32_t offset;
        std::uint32_t length;
    };
    ClinVarEntry entryAt(const Line& line) const;

    QByteArray m_text;
    std::vector<Line> m_lines; // by key, file order within a key
    std::size_t m_skipped = 0;
};

} // namespace sorvid
