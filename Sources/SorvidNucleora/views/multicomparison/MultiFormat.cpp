#include "views/multicomparison/MultiFormat.h"

#include "platform/text/Format.h"

namespace sorvid::MultiFormat {

QString localeDecimal(double value, int decimals)
{
    return decimalNumber(value, decimals);
}

QString localeInteger(std::int64_t value)
{
    return groupedNumber(value);
}

} // namespace sorvid::MultiFormat
