#include "engine/privacy/SearchQuery.h"

#include "engine/foundation/IntervalSet.h"

#include <QRegularExpression>

#include <charconv>

namespace sorvid {

namespace {

/// Positions beyond the longest chromosome (chromosome 1, some 249 million bases) are no places.
constexpr std::int64_t largestPosition = 1'000'000'000;

std::optional<std::int64_t> positionOf(const QString& digits)
{
    QString plain = digits;
    plain.remove(QLatin1Char(',')).remove(QLatin1Char('.')).remove(QLatin1Char('\''));
    const std::string text = plain.toStdString();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > largestPosition)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<SearchQuery> SearchQuery::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    SearchQuery query;
    query.marker = trimmed.toStdString();

    // Thousands separators are allowed in a place ("1:752,566"), never as its first character.
    static const QRegularExpression place(
        QStringLiteral("^(?:chr)?([0-9]{1,2}|X|Y|XY|MT|M)\\s*[:\\s]\\s*([0-9][0-9,.']*)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    if (const auto match = place.match(trimmed); match.hasMatch()) {
        if (const auto position = positionOf(match.captured(2))) {
            query.chromosome = IntervalSet::normalizeChrom(match.captured(1).toStdString());
            query.position = position;
        }
    } else if (number.match(trimmed).hasMatch()) {
        query.position = positionOf(trimmed);
    }
    return query;
}

} // namespace sorvid
