#pragma once
// The printf-style formatter of user texts. Translations carry "%@" for a text, "%d" (also "%ld",
// "%lld", "%i", "%u") for a whole number, "%f" or "%.Nf" for a decimal and "%%" for a percent sign;
// "%1$@" names an argument by position so that a language may reorder them. Each placeholder is
// substituted once, left to right: a "%d" inside an argument stays as it is.
//
// Everything a person reads follows one language, the reading language: the window's, which Localization
// sets here whenever it changes. Decimals ("%f", a double given to "%@") take its decimal separator and
// digit grouping; dates and times take its names and order. Files that programs read are written with
// formatFixed() and the like (Numbers.h), never with these.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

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

    /// The argument as "%@", "%d" and "%.Nf" write it; a decimal in the conventions of languageCode.
    QString asText(const QString& languageCode) const;
    QString asInteger() const;
    QString asDecimal(int decimals, const QString& languageCode) const;

private:
    std::variant<QString, std::int64_t, double> m_value;
};

/// Sets the reading language ("de", "en", "fr", "nl"; anything else reads as English). Safe from any thread.
void setReadingLanguage(const QString& languageCode);
/// The reading language; "en" until one is set.
QString readingLanguage();

/// Fills the placeholders of pattern with args, figures in the reading language. A placeholder without an
/// argument stays as written.
QString formatText(const QString& pattern, std::initializer_list<FormatArg> args);
/// The same with figures in the conventions of languageCode, for texts written in a chosen language.
QString formatText(const QString& pattern, std::initializer_list<FormatArg> args, const QString& languageCode);

/// Whole numbers for people: digits grouped by the language's separator ("12.345" in German,
/// "12,345" in English, "12 345" in French).
QString groupedNumber(std::int64_t value, const QString& languageCode);
/// The same in the reading language.
QString groupedNumber(std::int64_t value);

/// A decimal for people: `decimals` fraction digits, rounded as C rounds, with the language's decimal
/// separator and digit grouping ("1.549,2" in German, "1,549.2" in English, "1 549,2" in French).
QString decimalNumber(double value, int decimals, const QString& languageCode);
/// The same in the reading language.
QString decimalNumber(double value, int decimals);

/// A decimal as a file writes it, digits with one point ("1.28", "-0.5"), in the reading language ("1,28");
/// any other text (a range, an exponent, a word) as it stands.
QString decimalText(const QString& written);
/// The same in the conventions of languageCode.
QString decimalText(const QString& written, const QString& languageCode);

/// A date with the language's names of day and month ("Dienstag, 29. Dezember 2026").
QString longDate(const QDate& date, const QString& languageCode);
/// A date in the language's short numeric form with the whole year ("29.12.2026", "12/29/2026"); ISO 8601
/// when that form would spell out a month or a day.
QString numericDate(const QDate& date, const QString& languageCode);
/// A time of day in the language's short form ("17:36", "5:36 PM").
QString shortTime(const QTime& time, const QString& languageCode);
/// numericDate and shortTime of a local date and time, with a blank between them.
QString numericDateTime(const QDateTime& when, const QString& languageCode);

/// A byte count in decimal units as a file browser shows it ("1.2 MB", "512 B"): whole kilobytes, one
/// decimal for megabytes, two above; a negative count reads as 0 B.
QString byteSizeText(std::int64_t bytes, QChar decimalPoint);
/// byteSizeText with the decimal separator of the reading language.
QString byteSizeText(std::int64_t bytes);

/// The placeholders of a pattern in order, as written ("%@", "%d", "%1$@", "%.1f"); "%%" is not one.
QStringList placeholdersOf(const QString& pattern);

} // namespace sorvid
