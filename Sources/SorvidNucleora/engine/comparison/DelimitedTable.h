#pragma once
// DelimitedTable: the one writer of the tables a user exports, as comma-separated (CSV, UTF-8 with a
// byte-order mark) or tab-separated (TSV) text. Every line, the last one included, ends with CR LF; each
// line is written with exactly the cells it has. A cell that a spreadsheet would take for a formula (its
// trimmed text starts with =, +, - or @ and the cell is no number) gets an apostrophe in front; a cell
// holding the separator, a double quote or a line break is quoted, quotes doubled. A plain value.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace sorvid {

struct DelimitedTable {
    enum class Format { csv, tsv };
    static constexpr std::array<Format, 2> allFormats{Format::csv, Format::tsv};

    QStringList headers;
    std::vector<QStringList> rows;

    /// The encoded table; never fails.
    QByteArray data(Format format) const;

    /// One cell as it is written in format: guarded against formulas, then quoted where needed.
    static QString cell(const QString& text, Format format);

    /// "csv" or "tsv", which is also the file extension.
    static QString rawValue(Format format);
    /// "CSV" or "TSV".
    static QString buttonTitle(Format format);
    /// Exactly "csv" and "tsv"; nothing for any other text.
    static std::optional<Format> fromRawValue(const QString& text);
};

} // namespace sorvid
