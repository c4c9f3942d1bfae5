#include "platform/text/TextUtil.h"

#include "platform/text/Format.h"

#include <QCollator>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <optional>

namespace sorvid {

QString decodeUtf8(std::string_view bytes)
{
    if (bytes.size() >= 3 && (unsigned char)bytes[0] == 0xEF && (unsigned char)bytes[1] == 0xBB
        && (unsigned char)bytes[2] == 0xBF) {
        return QString(QChar(0xFEFF)) + QString::fromUtf8(bytes.data() + 3, qsizetype(bytes.size() - 3));
    }
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void appendValidUtf8(std::string& out, std::string_view bytes)
{
    static constexpr char replacement[] = "\xEF\xBF\xBD";
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            std::size_t run = i + 1;
            while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
                ++run;
            out.append(bytes.substr(i, run - i));
            i = run;
            continue;
        }
        // The length of the sequence and the range its second byte must lie in (RFC 3629), so that
        // overlong forms and surrogates are refused.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        std::size_t valid = length == 0 ? 0 : 1;
        while (valid > 0 && valid < length && i + valid < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + valid]);
            const bool inRange = valid == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
            if (!inRange)
                break;
            ++valid;
        }
        if (length > 0 && valid == length) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            // One replacement for each byte of a broken sequence, as Qt's decoder shows it.
            out.append(replacement, 3);
            ++i;
        }
    }
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

/// Case-folded code points with runs of digits by value; the tie-break of the collation below.
int codePointCompare(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype si = i;
            qsizetype sj = j;
            while (si < a.size() && a[si] == QLatin1Char('0'))
                ++si;
            while (sj < b.size() && b[sj] == QLatin1Char('0'))
                ++sj;
            qsizetype ei = si;
            qsizetype ej = sj;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            for (qsizetype k = 0; k < ei - si; ++k) {
                if (a[si + k] != b[sj + k])
                    return a[si + k] < b[sj + k] ? -1 : 1;
            }
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded();
        const QChar cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return QString::compare(a, b) < 0 ? -1 : (a == b ? 0 : 1);
}

/// One collator a thread, for the language it last served: QCollator is not safe to share between threads,
/// and building one for every comparison would make a sort slow.
const QCollator& collatorFor(const QString& languageCode)
{
    struct Cached {
        QString code;
        std::optional<QCollator> collator;
    };
    thread_local Cached cached;
    if (!cached.collator || cached.code != languageCode) {
        // The language's own locale, never the C locale: there QCollator ignores the numeric mode.
        QLocale locale(languageCode);
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English);
        cached.collator.emplace(locale);
        cached.collator->setCaseSensitivity(Qt::CaseInsensitive);
        cached.collator->setNumericMode(true);
        cached.code = languageCode;
    }
    return *cached.collator;
}

} // namespace

int naturalCompare(const QString& a, const QString& b, const QString& languageCode)
{
    const int order = collatorFor(languageCode).compare(a, b);
    if (order != 0)
        return order < 0 ? -1 : 1;
    return codePointCompare(a, b);
}

int naturalCompare(const QString& a, const QString& b)
{
    return naturalCompare(a, b, readingLanguage());
}

QString htmlEscape(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

QString leftCharacters(const QString& text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        position = next;
        ++seen;
    }
    return text.left(position);
}

} // namespace sorvid
