#include "platform/text/Format.h"

#include "platform/text/Numbers.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <charconv>
#include <vector>

namespace sorvid {

QString FormatArg::asText() const
{
    if (auto* text = std::get_if<QString>(&m_value))
        return *text;
    if (auto* integer = std::get_if<std::int64_t>(&m_value))
        return QString::number(*integer);
    return QString::fromStdString(formatShortest(std::get<double>(m_value)));
}

QString FormatArg::asInteger() const
{
    if (auto* integer = std::get_if<std::int64_t>(&m_value))
        return QString::number(*integer);
    if (auto* real = std::get_if<double>(&m_value))
        return formatFixedQ(*real, 0);
    return std::get<QString>(m_value);
}

QString FormatArg::asDecimal(int decimals) const
{
    if (auto* real = std::get_if<double>(&m_value))
        return formatFixedQ(*real, decimals);
    if (auto* integer = std::get_if<std::int64_t>(&m_value))
        return formatFixedQ(double(*integer), decimals);
    return std::get<QString>(m_value);
}

namespace {

struct Placeholder {
    qsizetype start = 0;
    qsizetype length = 0;
    int position = -1; // 0-based explicit position, or -1
    QChar conversion; // '@', 'd', 'f'
    int decimals = 6;
};

// Reads the placeholder that starts at pattern[at] == '%'; false when it is not one.
bool readPlaceholder(const QString& pattern, qsizetype at, Placeholder& out)
{
    qsizetype i = at + 1;
    const qsizetype n = pattern.size();
    out = Placeholder{};
    out.start = at;
    // Optional position: digits followed by '$'.
    qsizetype digitsEnd = i;
    while (digitsEnd < n && pattern[digitsEnd].isDigit())
        ++digitsEnd;
    if (digitsEnd > i && digitsEnd < n && pattern[digitsEnd] == QLatin1Char('$')) {
        out.position = pattern.mid(i, digitsEnd - i).toInt() - 1;
        i = digitsEnd + 1;
    }
    if (i < n && pattern[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        while (j < n && pattern[j].isDigit())
            ++j;
        if (j == i + 1)
            return false;
        out.decimals = pattern.mid(i + 1, j - i - 1).toInt();
        i = j;
    }
    while (i < n && pattern[i] == QLatin1Char('l'))
        ++i;
    if (i >= n)
        return false;
    const QChar c = pattern[i];
    if (c == QLatin1Char('@'))
        out.conversion = QLatin1Char('@');
    else if (c == QLatin1Char('d') || c == QLatin1Char('i') || c == QLatin1Char('u'))
        out.conversion = QLatin1Char('d');
    else if (c == QLatin1Char('f'))
        out.conversion = QLatin1Char('f');
    else
        return false;
    out.length = i + 1 - at;
    return true;
}

} // namespace

QString formatText(const QString& pattern, std::initializer_list<FormatArg> args)
{
    const std::vector<FormatArg> list(args);
    QString out;
    out.reserve(pattern.size() + 16);
    int next = 0;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c != QLatin1Char('%')) {
            out.append(c);
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            ++i;
            continue;
        }
        Placeholder p;
        if (!readPlaceholder(pattern, i, p)) {
            out.append(c);
            continue;
        }
        const int index = p.position >= 0 ? p.position : next++;
        if (index < 0 || index >= int(list.size())) {
            out.append(pattern.mid(i, p.length));
        } else if (p.conversion == QLatin1Char('@')) {
            out.append(list[std::size_t(index)].asText());
        } else if (p.conversion == QLatin1Char('d')) {
            out.append(list[std::size_t(index)].asInteger());
        } else {
            out.append(list[std::size_t(index)].asDecimal(p.decimals));
        }
        i += p.length - 1;
    }
    return out;
}

QString groupedNumber(std::int64_t value, const QString& languageCode)
{
    QString separator = QStringLiteral(",");
    if (languageCode == QLatin1String("de") || languageCode == QLatin1String("nl"))
        separator = QStringLiteral(".");
    else if (languageCode == QLatin1String("fr"))
        separator = QString(QChar(0x202F)); // narrow no-break space
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    QString digits = QString::number(magnitude);
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(separator);
        out.append(digits[i]);
    }
    return negative ? QStringLiteral("-") + out : out;
}

QStringList placeholdersOf(const QString& pattern)
{
    QStringList found;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%'))
            continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('%')) {
            ++i;
            continue;
        }
        Placeholder p;
        if (readPlaceholder(pattern, i, p)) {
            found.append(pattern.mid(i, p.length));
            i += p.length - 1;
        }
    }
    return found;
}

QString byteSizeText(std::int64_t bytes, QChar decimalPoint)
{
    static constexpr std::array<const char*, 5> units{"KB", "MB", "GB", "TB", "PB"};
    static constexpr std::array<int, 5> decimals{0, 1, 2, 2, 2};
    if (bytes < 1000)
        return QStringLiteral("%1 B").arg(std::max<std::int64_t>(bytes, 0));
    double value = double(bytes);
    std::size_t unit = 0;
    value /= 1000.0;
    // 999,960 bytes read as 1.0 MB rather than 1000 KB.
    while (value >= 999.95 && unit + 1 < units.size()) {
        value /= 1000.0;
        ++unit;
    }
    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals[unit]);
    QString number = QString::fromLatin1(buffer.data(), int(result.ptr - buffer.data()));
    number.replace(QLatin1Char('.'), decimalPoint);
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString byteSizeText(std::int64_t bytes)
{
    return byteSizeText(bytes, QLocale::system().decimalPoint().front());
}

} // namespace sorvid
