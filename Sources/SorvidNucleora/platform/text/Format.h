#pragma once
// The printf-style formatter of user texts. Translations carry "%@" for a text, "%d" (also "%ld",
// "%lld", "%i", "%u") for a whole number, "%f" or "%.Nf" for a decimal and "%%" for a percent sign;
// "%1$@" names an argument by position so that a language may reorder them. Each placeholder is
// substituted once, left to right: a "%d" inside an argument stays as it is.

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <variant>

namespace sorvid {

class FormatArg {
public:
    FormatArg(const QString& text)
        : m_value(text)
    {
    }
    FormatArg(const char* text)
        : m_value(QString::fromUtf8(text))
    {
    }
    FormatArg(int value)
        : m_value(std::int64_t(value))
    {
    }
    FormatArg(long value)
        : m_value(std::int64_t(value))
    {
    }
    FormatArg(long long value)
        : m_value(std::int64_t(value))
    {
    }
    FormatArg(unsigned value)
        : m_value(std::int64_t(value))
    {
    }
    FormatArg(unsigned long value)
        : m_value(std::int64_t(value))
    {
    }
    FormatArg(double value)
        : m_value(value)
    {
    }

    QString asText() const;
    QString asInteger() const;
    QString asDecimal(int decimals) const;

private:
    std::variant<QString, std::int64_t, double> m_value;
};

/// Fills the placeholders of pattern with args. A placeholder without an argument stays as written.
QString formatText(const QString& pattern, std::initializer_list<FormatArg> args);

/// Whole numbers for people: digits grouped by the language's separator ("12.345" in German,
/// "12,345" in English, "12 345" in French).
QString groupedNumber(std::int64_t value, const QString& languageCode);

/// A byte count in decimal units as a file browser shows it ("1.2 MB", "512 B"): whole kilobytes, one
/// decimal for megabytes, two above; a negative count reads as 0 B.
QString byteSizeText(std::int64_t bytes, QChar decimalPoint);
/// byteSizeText with the decimal point of the system's locale.
QString byteSizeText(std::int64_t bytes);

/// The placeholders of a pattern in order, as written ("%@", "%d", "%1$@", "%.1f"); "%%" is not one.
QStringList placeholdersOf(const QString& pattern);

} // namespace sorvid
