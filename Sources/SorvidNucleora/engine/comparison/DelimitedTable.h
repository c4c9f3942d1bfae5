#pragma once
// DelimitedTable: a table a user exports, written as comma-separated (CSV, UTF-8 with a byte-order mark)
// or tab-separated (TSV) text with CR LF line ends. A cell that a spreadsheet would read as a formula (its
// trimmed text starts with =, +, - or @ and it is no number) gets an apostrophe in front; a cell holding
// the separator, a double quote or a line break is quoted, quotes doubled. A plain value.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace sorvid {

struct DelimitedTable {
    enum class Format { csv, tsv };
    static constexpr std::array<Format, 2> allFormats{Format::csv, Format::tsv};

    QStringList headers;
    std::vector<QStringList> rows;

    /// The encoded table; never fails.
    QByteArray data(Format format) const;
    /// One cell as written in format.
    static QString cell(const QString& text, Format format);
    /// "csv" or "tsv", also the file extension.
    static QString rawValue(Format format);
    /// "CSV" or "TSV".
    static QString buttonTitle(Format format);
};

} // namespace sorvid
