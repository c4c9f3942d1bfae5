#pragma once
// DelimitedTable: the one writer of the tables a user exports, as comma-separated (CSV, UTF-8 with a
// byte-order mark) or tab-separated (TSV) text. Every line, the last included, ends with CR LF; each row
// is written with the cells it has, nothing padded or cut. Cells are text: callers format numbers first.
//
// A cell that a spreadsheet would run as a formula (its first character after blanks is =, +, - or @)
// gets an apostrophe in front unless the whole cell is a plain number, so "-12.5" stays as it is and
// "=SUM(A1)" does not run. A cell holding the format's separator, a double quote, CR or LF is quoted.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace sorvid {

struct DelimitedTable {
    enum class Format { csv, tsv };

    QStringList headers;
    std::vector<QStringList> rows;

    bool operator==(const DelimitedTable&) const = default;

    /// The encoded table; never fails.
    QByteArray data(Format format) const;

    /// One cell as it is written in format: guarded against formulas, then quoted where needed.
    static QString cell(const QString& text, Format format);
};

constexpr std::array<DelimitedTable::Format, 2> allDelimitedFormats{DelimitedTable::Format::csv,
                                                                    DelimitedTable::Format::tsv};

/// "csv", "tsv": also the file extension.
QString rawValue(DelimitedTable::Format format);
/// Exactly "csv" or "tsv"; nullopt otherwise.
std::optional<DelimitedTable::Format> delimitedFormatFromRaw(const QString& raw);
/// "CSV", "TSV": the title of the format's button.
QString buttonTitle(DelimitedTable::Format format);

} // namespace sorvid
