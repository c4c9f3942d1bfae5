#include "ReadingConventions.h"

#include <QRegularExpression>

namespace sorvid::gallery {

namespace {

/// A run of digits and points that stands alone: not glued on its left to a letter, a digit, a point, a
/// slash, an underscore, a colon or a hyphen after a letter ("R1b-1.2"), nor on its right to a letter, a
/// slash or an underscore.
const QRegularExpression& dottedFigure()
{
    static const QRegularExpression expression(
        QStringLiteral(R"((?<![\p{L}\p{N}_./:])(?<![\p{L}\p{N}]-)\d+(?:\.\d+)+(?![\p{L}\p{N}_/])(?!\.\p{L}))"));
    return expression;
}

const QRegularExpression& groupedThousands()
{
    static const QRegularExpression expression(QStringLiteral(R"(^\d{1,3}(?:\.\d{3})+$)"));
    return expression;
}

const QRegularExpression& englishName()
{
    static const QRegularExpression expression(QStringLiteral(
        R"(\b(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday|January|February|March|April|May|June|)"
        R"(July|August|September|October|November|December)\b)"));
    return expression;
}

/// Whether the figure at `at` in text is the version after a name: the word before it, one blank apart,
/// holds a hyphen (a program as a file's header names it, "sorvid-sample 1.0") or names a version
/// ("Shared cM Project 4.0", "Version 2.1").
bool followsAName(const QString& text, qsizetype at)
{
    static const QStringList versionWords{QStringLiteral("Project"), QStringLiteral("Version"),
                                          QStringLiteral("version")};
    if (at < 2 || text[at - 1] != u' ')
        return false;
    qsizetype start = at - 1;
    while (start > 0 && !text[start - 1].isSpace())
        --start;
    const QString word = text.mid(start, at - 1 - start);
    return (word.contains(u'-') && word.front().isLetter()) || versionWords.contains(word);
}

bool isOwnName(const QString& name, const QString& languageCode)
{
    static const QStringList german{QStringLiteral("April"), QStringLiteral("August"), QStringLiteral("September"),
                                    QStringLiteral("November")};
    return languageCode == QLatin1String("de") && german.contains(name);
}

} // namespace

QStringList foreignConventionsIn(const QString& text, const QString& languageCode)
{
    QStringList faults;
    if (languageCode == QLatin1String("en"))
        return faults;
    const bool pointGroups = languageCode == QLatin1String("de") || languageCode == QLatin1String("nl");
    for (auto it = dottedFigure().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString figure = match.captured();
        if (followsAName(text, match.capturedStart()))
            continue;
        const bool grouped = groupedThousands().match(figure).hasMatch();
        if (figure.count(QLatin1Char('.')) >= 2 && !grouped)
            continue; // a version or a dotted name
        if (pointGroups && grouped)
            continue;
        faults << QStringLiteral("figure with a decimal point \"%1\"").arg(figure);
    }
    for (auto it = englishName().globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured();
        if (!isOwnName(name, languageCode))
            faults << QStringLiteral("English name \"%1\"").arg(name);
    }
    return faults;
}

} // namespace sorvid::gallery
