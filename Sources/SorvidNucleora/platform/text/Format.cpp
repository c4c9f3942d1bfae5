#include "platform/text/Format.h"

#include "platform/text/Numbers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <vector>

namespace sorvid {

namespace {

/// The separators of one language. The minus stays ASCII in all four.
struct NumberConventions {
    QString group;
    QChar decimal;
};

NumberConventions conventionsOf(const QString& languageCode)
{
    if (languageCode == QLatin1String("de") || languageCode == QLatin1String("nl"))
        return {QStringLiteral("."), u','};
    if (languageCode == QLatin1String("fr"))
        return {QString(QChar(0x202F)), u','}; // narrow no-break space
    return {QStringLiteral(","), u'.'};
}

constexpr std::array<const char*, 4> readingCodes{"de", "en", "fr", "nl"};
std::atomic<int> readingIndex{1};

/// digits (ASCII, no sign) with separator every three places from the right.
QString groupDigits(const QString& digits, const QString& separator)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(separator);
        out.append(digits[i]);
    }
    return out;
}

/// text, a number written with a point and no grouping ("-1234.5"), in the conventions of languageCode.
QString localised(const QString& text, const QString& languageCode)
{
    const NumberConventions conventions = conventionsOf(languageCode);
    const bool negative = text.startsWith(u'-');
    const QString body = negative ? text.mid(1) : text;
    qsizetype wholeEnd = 0;
    while (wholeEnd < body.size() && body[wholeEnd].isDigit())
        ++wholeEnd;
    QString out = negative ? QStringLiteral("-") : QString();
    out += groupDigits(body.left(wholeEnd), conventions.group);
    QString rest = body.mid(wholeEnd);
    if (rest.startsWith(u'.'))
        rest[0] = conventions.decimal;
    return out + rest;
}

} // namespace

void setReadingLanguage(const QString& languageCode)
{
    int index = 1;
    for (std::size_t i = 0; i < readingCodes.size(); ++i)
        if (languageCode == QLatin1String(readingCodes[i]))
            index = int(i);
    readingIndex.store(index, std::memory_order_release);
}

QString readingLanguage()
{
    return QLatin1String(readingCodes[std::size_t(readingIndex.load(std::memory_order_acquire))]);
}

QString FormatArg::asText(const QString& languageCode) const
{
    if (auto* text = std::get_if<QString>(&m_value))
        return *text;
    if (auto* integer = std::get_if<std::int64_t>(&m_value))
        return QString::number(*integer);
    const double real = std::get<double>(m_value);
    QString text = QString::fromStdString(formatShortest(real));
    // An exponent ("1e-07") is left as written; everything else reads as a decimal of the language.
    if (text.contains(u'e') || text.contains(u'n') || text.contains(u'i'))
        return text;
    return localised(text, languageCode);
}

QString FormatArg::asInteger() const
{
    if (auto* integer = std::get_if<std::int64_t>(&m_value))
        return QString::number(*integer);
    if (auto* real = std::get_if<double>(&m_value))
        return formatFixedQ(*real, 0);
    return std::get<QString>(m_value);
}

QString FormatArg::asDecimal(int decimals, const QString& languageCode) const
{
    if (auto* real = std::get_if<double>(&m_value))
        return decimalNumber(*real, decimals, languageCode);
    if (auto* integer = std::get_if<std::int64_t>(&m_value))
        return decimalNumber(double(*integer), decimals, languageCode);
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
    return formatText(pattern, args, readingLanguage());
}

QString formatText(const QString& pattern, std::initializer_list<FormatArg> args, const QString& languageCode)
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
            out.append(list[std::size_t(index)].asText(languageCode));
        } else if (p.conversion == QLatin1Char('d')) {
            out.append(list[std::size_t(index)].asInteger());
        } else {
            out.append(list[std::size_t(index)].asDecimal(p.decimals, languageCode));
        }
        i += p.length - 1;
    }
    return out;
}

QString groupedNumber(std::int64_t value, const QString& languageCode)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    const QString digits = groupDigits(QString::number(magnitude), conventionsOf(languageCode).group);
    return negative ? QStringLiteral("-") + digits : digits;
}

QString groupedNumber(std::int64_t value)
{
    return groupedNumber(value, readingLanguage());
}

QString decimalNumber(double value, int decimals, const QString& languageCode)
{
    const QString text = formatFixedQ(value, decimals);
    if (!std::isfinite(value) || text.isEmpty())
        return text;
    return localised(text, languageCode);
}

QString decimalNumber(double value, int decimals)
{
    return decimalNumber(value, decimals, readingLanguage());
}

QString decimalText(const QString& written, const QString& languageCode)
{
    static const QRegularExpression plainDecimal(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    return plainDecimal.match(written).hasMatch() ? localised(written, languageCode) : written;
}

QString decimalText(const QString& written)
{
    return decimalText(written, readingLanguage());
}

QString longDate(const QDate& date, const QString& languageCode)
{
    return QLocale(languageCode).toString(date, QLocale::LongFormat);
}

QString numericDate(const QDate& date, const QString& languageCode)
{
    const QLocale locale(languageCode);
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // "MMM" and "ddd" are month and day names; "MM" and "dd" are their numbers.
    if (format.contains(QLatin1String("MMM")) || format.contains(QLatin1String("ddd")))
        return date.toString(Qt::ISODate);
    // A two-digit year ("29.12.26") reads like a day or a month; the year is written whole.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(date, format);
}

QString shortTime(const QTime& time, const QString& languageCode)
{
    const QLocale locale(languageCode);
    return locale.toString(time, locale.timeFormat(QLocale::ShortFormat));
}

QString numericDateTime(const QDateTime& when, const QString& languageCode)
{
    return numericDate(when.date(), languageCode) + u' ' + shortTime(when.time(), languageCode);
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
    return byteSizeText(bytes, conventionsOf(readingLanguage()).decimal);
}

} // namespace sorvid
