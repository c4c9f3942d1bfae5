#include "engine/foundation/SimpleCSV.h"

#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QStringDecoder>

#include <algorithm>

namespace sorvid::BigYDatasetChecker {

namespace {

// The tables are small; a file beyond this is no table this reader serves.
constexpr std::int64_t maximumTableBytes = std::int64_t(64) << 20;

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

bool isFieldBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimField(const QString& field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && isFieldBlank(field.at(begin)))
        ++begin;
    while (end > begin && isFieldBlank(field.at(end - 1)))
        --end;
    return field.mid(begin, end - begin);
}

bool isBlankText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), isFieldBlank);
}

/// The index of the line break that ends the line beginning at start, or the end of the text.
qsizetype lineEnd(const QString& text, qsizetype start)
{
    qsizetype i = start;
    while (i < text.size() && !isLineBreak(text.at(i)))
        ++i;
    return i;
}

/// Where the next line begins after the break at end; a CR LF pair is one break.
qsizetype afterBreak(const QString& text, qsizetype end)
{
    if (end + 1 < text.size() && text.at(end) == QLatin1Char('\r') && text.at(end + 1) == QLatin1Char('\n'))
        return end + 2;
    return end + 1;
}

/// Splits one record into fields, line by line: a record has more than one line only while a cell that
/// began with a quote is still open.
class RecordSplitter {
public:
    RecordSplitter(QChar separator, TableBudget& budget)
        : m_separator(separator)
        , m_budget(budget)
    {
    }

    /// A quoted cell of the record runs on from the line before.
    bool isOpen() const { return m_open; }

    void add(QStringView line)
    {
        if (m_open)
            m_current.append(QLatin1Char('\n'));
        for (QChar c : line) {
            if (c == QLatin1Char('"')) {
                if (m_quotes == 0 && isBlankText(m_current))
                    m_beganQuoted = true;
                ++m_quotes;
                m_quoted = !m_quoted;
            } else if (c == m_separator && !m_quoted) {
                m_budget.addCells();
                m_fields.append(trimField(m_current));
                m_current.clear();
                m_quotes = 0;
                m_beganQuoted = false;
            } else
                m_current.append(c);
        }
    }

    /// Whether the record goes on with the next line: its last cell began with a quote, is still quoted,
    /// and a quote further on can close it.
    bool continuesAfterLine(bool quoteFollows)
    {
        m_open = m_quoted && m_beganQuoted && quoteFollows;
        return m_open;
    }

    QStringList finish()
    {
        m_budget.addCells();
        m_budget.endRow();
        m_fields.append(trimField(m_current));
        QStringList fields = std::move(m_fields);
        m_fields = {};
        m_current.clear();
        m_quoted = m_open = m_beganQuoted = false;
        m_quotes = 0;
        return fields;
    }

private:
    QChar m_separator;
    TableBudget& m_budget;
    QStringList m_fields;
    QString m_current;
    bool m_quoted = false;
    bool m_open = false;
    bool m_beganQuoted = false;
    int m_quotes = 0;
};

} // namespace

} // namespace sorvid::BigYDatasetChecker

namespace sorvid {

TableBudget::TableBudget(QString name, const TableLimits& limits)
    : m_name(std::move(name))
    , m_limits(limits)
{
}

void TableBudget::addCells(std::int64_t count)
{
    m_rowCells += count;
    m_cells += count;
    if (m_rowCells > m_limits.largestCellsPerRow || m_cells > m_limits.largestCells)
        refuse();
}

void TableBudget::endRow()
{
    m_rowCells = 0;
    if (++m_rows > m_limits.largestRows)
        refuse();
}

void TableBudget::refuse() const
{
    throw Error(QStringLiteral("The table %1 has too many rows or cells; it is not read.").arg(m_name));
}

} // namespace sorvid

namespace sorvid::BigYDatasetChecker {

QChar separatorOf(const QString& text)
{
    static const QChar candidates[] = {QLatin1Char(','), QLatin1Char('\t'), QLatin1Char(';')};
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = lineEnd(text, start);
        const QStringView line = QStringView(text).mid(start, end - start);
        start = afterBreak(text, end);
        if (line.isEmpty() || line.front() == QLatin1Char('#'))
            continue;
        int counts[3] = {0, 0, 0};
        bool quoted = false;
        for (QChar c : line) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted)
                for (int k = 0; k < 3; ++k)
                    counts[k] += c == candidates[k] ? 1 : 0;
        }
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (counts[k] > counts[best])
                best = k;
        return candidates[best];
    }
    return candidates[0];
}

SimpleTable simpleCSVText(const QString& text, const TableLimits& limits, const QString& name)
{
    SimpleTable table;
    TableBudget budget(name, limits);
    RecordSplitter record(separatorOf(text), budget);
    const qsizetype lastQuote = text.lastIndexOf(QLatin1Char('"'));
    bool haveHeader = false;
    qsizetype start = 0;
    while (start <= text.size()) {
        const qsizetype end = lineEnd(text, start);
        const QStringView line = QStringView(text).mid(start, end - start);
        start = afterBreak(text, end);
        if (!record.isOpen() && (line.isEmpty() || line.front() == QLatin1Char('#')))
            continue;
        record.add(line);
        if (record.continuesAfterLine(end < lastQuote))
            continue;
        QStringList fields = record.finish();
        if (!haveHeader) {
            table.header = std::move(fields);
            haveHeader = true;
        } else
            table.rows.push_back(std::move(fields));
    }
    return table;
}

SimpleTable simpleCSV(const std::filesystem::path& file, const TableLimits& limits)
{
    const auto bytes = readWholeFile(file, maximumTableBytes);
    if (!bytes)
        throw Error(QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(toQString(file.filename())));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        throw Error(QStringLiteral("Die Datei %1 ist kein gültiger UTF-8-Text.").arg(toQString(file.filename())));
    return simpleCSVText(text, limits, toQString(file.filename()));
}

} // namespace sorvid::BigYDatasetChecker
