#include "views/multicomparison/MultiFormat.h"

#include "platform/text/Numbers.h"

#include <QLocale>

namespace sorvid::MultiFormat {

namespace {

/// digits (ASCII, no sign) with the locale's group separator every three places.
QString grouped(const QString& digits, const QLocale& locale)
{
    if (locale.numberOptions() & QLocale::OmitGroupSeparator)
        return digits;
    const QString separator = locale.groupSeparator();
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

} // namespace

QString localeDecimal(double value, int decimals)
{
    // The digits come from the C-rounded text; the locale only gives the separators.
    QString text = formatFixedQ(value, decimals);
    const QLocale locale = QLocale::system();
    QString sign;
    if (text.startsWith(QLatin1Char('-'))) {
        sign = locale.negativeSign();
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    QString out = sign + grouped(whole, locale);
    if (point >= 0)
        out += locale.decimalPoint() + text.mid(point + 1);
    return out;
}

QString localeInteger(std::int64_t value)
{
    const QLocale locale = QLocale::system();
    const QString digits = QString::number(value < 0 ? -(value + 1) + 1ull : std::uint64_t(value));
    return (value < 0 ? locale.negativeSign() : QString()) + grouped(digits, locale);
}

} // namespace sorvid::MultiFormat
