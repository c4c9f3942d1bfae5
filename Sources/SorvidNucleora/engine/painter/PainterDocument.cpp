#include "engine/painter/PainterDocument.h"

#include "engine/content/Localization.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/JsonScanner.h"
#include "platform/tasks/Error.h"
#include "platform/text/Format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace sorvid {

namespace {

const char* sideText(ParentalSide side)
{
    switch (side) {
    case ParentalSide::paternal: return "paternal";
    case ParentalSide::maternal: return "maternal";
    case ParentalSide::unknown: break;
    }
    return "unknown";
}

} // namespace

QString rawValue(ParentalSide side)
{
    return QString::fromLatin1(sideText(side));
}

std::optional<ParentalSide> parentalSideFromRaw(const QString& raw)
{
    for (const ParentalSide side : allParentalSides)
        if (raw == rawValue(side))
            return side;
    return std::nullopt;
}

namespace ChromosomePainter {

int paletteSlot(std::int64_t colorIndex)
{
    const auto slot = colorIndex % paletteSize;
    return int(slot < 0 ? slot + paletteSize : slot);
}

namespace {

class Damaged : public Error {
public:
    explicit Damaged(const QString& detail)
        // The detail is technical and stays as it is; the sentence around it follows the language.
        : Error(formatText(t("painter.error.notAMap"), {detail}))
    {
    }
};

QUuid readUuid(const QJsonValue& value, const char* key)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!value.isString() || !form.match(value.toString()).hasMatch())
        throw Damaged(QStringLiteral("\"%1\" is not a UUID").arg(QLatin1String(key)));
    return QUuid::fromString(value.toString());
}

QJsonValue required(const QJsonObject& object, const char* key)
{
    const auto found = object.find(QLatin1String(key));
    if (found == object.end())
        throw Damaged(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
    return *found;
}

QString readString(const QJsonObject& object, const char* key)
{
    const QJsonValue value = required(object, key);
    if (!value.isString())
        throw Damaged(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return value.toString();
}

// A JSON integer within the signed 64-bit range; 1.5, 1e300 and texts are refused.
std::int64_t readInteger(const QJsonValue& value, const char* key)
{
    constexpr auto low = std::numeric_limits<qint64>::min();
    constexpr auto high = std::numeric_limits<qint64>::max();
    if (value.isDouble()) {
        const qint64 a = value.toInteger(low);
        if (a == value.toInteger(high))
            return a;
    }
    throw Damaged(QStringLiteral("\"%1\" is not a whole number").arg(QLatin1String(key)));
}

ParentalSide readSide(const QJsonObject& object)
{
    const auto side = parentalSideFromRaw(readString(object, "side"));
    if (!side)
        throw Damaged(QStringLiteral("\"side\" is not paternal, maternal or unknown"));
    return *side;
}

bool isAbsent(const QJsonObject& object, const char* key)
{
    const auto found = object.find(QLatin1String(key));
    return found == object.end() || found->isNull();
}

QJsonArray readArray(const QJsonObject& object, const char* key)
{
    const QJsonValue value = required(object, key);
    if (!value.isArray())
        throw Damaged(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    return value.toArray();
}

QJsonObject asObject(const QJsonValue& value)
{
    if (!value.isObject())
        throw Damaged(QStringLiteral("an entry is not an object"));
    return value.toObject();
}

} // namespace

namespace {

// The document is written by hand in the form QJsonDocument's indented writer gives it (keys sorted, four
// blanks per level, the same escapes and number forms): building a QJsonObject per segment made a save of
// a large map take most of a second on the main thread.
class Writer {
public:
    explicit Writer(std::size_t segments) { m_out.reserve(256 + segments * 420); }

    void open(char bracket)
    {
        m_out += bracket;
        m_out += '\n';
        ++m_depth;
        m_first = true;
    }
    void close(char bracket)
    {
        if (!m_first)
            m_out += '\n';
        --m_depth;
        indent();
        m_out += bracket;
        m_first = false;
    }
    /// Starts the next member of an object (with its key) or element of an array (key null).
    void next(const char* key)
    {
        if (!m_first)
            m_out += ",\n";
        m_first = false;
        indent();
        if (key) {
            m_out += '"';
            m_out += key;
            m_out += "\": ";
        }
    }
    /// A member of an object: its key and its value.
    template <typename T>
    void member(const char* key, const T& v)
    {
        next(key);
        value(v);
    }
    void value(std::int64_t number)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        m_out.append(digits, std::size_t(end - digits));
    }
    /// A UUID in upper case without braces.
    void value(const QUuid& id)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        const QByteArray raw = id.toRfc4122();
        m_out += '"';
        for (int i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                m_out += '-';
            const auto byte = static_cast<unsigned char>(raw[i]);
            m_out += hex[byte >> 4];
            m_out += hex[byte & 0xf];
        }
        m_out += '"';
    }
    void value(const char* ascii)
    {
        m_out += '"';
        m_out += ascii;
        m_out += '"';
    }
    void value(double number)
    {
        const QByteArray text = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        m_out.append(text.constData(), std::size_t(text.size()));
    }
    void value(const QString& text)
    {
        m_out += '"';
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = text[i].unicode();
            if (u < 0x80) {
                ascii(char(u));
            } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
                utf8(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
                ++i;
            } else if (QChar::isSurrogate(u)) {
                escaped(u); // a lone half of a pair has no UTF-8 form
            } else {
                utf8(u);
            }
        }
        m_out += '"';
    }
    QByteArray take()
    {
        m_out += '\n';
        return QByteArray(m_out.data(), qsizetype(m_out.size()));
    }

private:
    void indent() { m_out.append(std::size_t(4 * m_depth), ' '); }
    void ascii(char c)
    {
        switch (c) {
        case '"': m_out += "\\\""; return;
        case '\\': m_out += "\\\\"; return;
        case '\b': m_out += "\\b"; return;
        case '\f': m_out += "\\f"; return;
        case '\n': m_out += "\\n"; return;
        case '\r': m_out += "\\r"; return;
        case '\t': m_out += "\\t"; return;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                escaped(char16_t(c));
            else
                m_out += c;
        }
    }
    void escaped(char16_t u)
    {
        static constexpr char hex[] = "0123456789abcdef";
        m_out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            m_out += hex[(u >> shift) & 0xf];
    }
    void utf8(char32_t c)
    {
        if (c < 0x800) {
            m_out += char(0xc0 | (c >> 6));
        } else if (c < 0x10000) {
            m_out += char(0xe0 | (c >> 12));
            m_out += char(0x80 | ((c >> 6) & 0x3f));
        } else {
            m_out += char(0xf0 | (c >> 18));
            m_out += char(0x80 | ((c >> 12) & 0x3f));
            m_out += char(0x80 | ((c >> 6) & 0x3f));
        }
        m_out += char(0x80 | (c & 0x3f));
    }

    std::string m_out; // appends of single characters cost less here than in a QByteArray
    int m_depth = 0;
    bool m_first = true;
};

} // namespace

QByteArray encode(const ChromosomeMapDocument& document)
{
    Writer json(document.segments.size());
    json.open('{');
    json.next("ancestors");
    json.open('[');
    for (const PaintedAncestor& ancestor : document.ancestors) {
        json.next(nullptr);
        json.open('{');
        json.member("colorIndex", std::int64_t(ancestor.colorIndex));
        json.member("id", ancestor.id);
        json.member("name", ancestor.name);
        json.member("side", sideText(ancestor.side));
        json.close('}');
    }
    json.close(']');
    json.next("segments");
    json.open('[');
    for (const PaintedSegment& segment : document.segments) {
        if (!std::isfinite(segment.centiMorgans))
            throw Error(QStringLiteral("The segment of %1 on chromosome %2 has no valid length in cM.")
                            .arg(segment.matchName)
                            .arg(segment.chromosome));
        json.next(nullptr);
        json.open('{');
        if (segment.ancestorID) {
            json.member("ancestorID", *segment.ancestorID);
        }
        json.member("centiMorgans", segment.centiMorgans);
        json.member("chromosome", std::int64_t(segment.chromosome));
        json.member("end", std::int64_t(segment.end));
        json.member("id", segment.id);
        json.member("matchName", segment.matchName);
        json.member("side", sideText(segment.side));
        if (segment.snps) {
            json.member("snps", std::int64_t(*segment.snps));
        }
        json.member("source", segment.source);
        json.member("start", std::int64_t(segment.start));
        json.close('}');
    }
    json.close(']');
    json.close('}');
    return json.take();
}

ChromosomeMapDocument decode(const QByteArray& bytes, std::int64_t largestValues)
{
    try {
        requireJsonValues(std::string_view(bytes.constData(), std::size_t(bytes.size())), largestValues);
    } catch (const FileStreamingError& error) {
        throw Damaged(error.detail());
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw Damaged(QStringLiteral("not JSON: %1").arg(parseError.errorString()));
    if (!json.isObject())
        throw Damaged(QStringLiteral("the top level is not an object"));
    const QJsonObject top = json.object();
    ChromosomeMapDocument document;
    const QJsonArray ancestors = readArray(top, "ancestors");
    const QJsonArray segments = readArray(top, "segments");
    document.ancestors.reserve(std::size_t(ancestors.size()));
    for (const QJsonValue& value : ancestors) {
        const QJsonObject object = asObject(value);
        PaintedAncestor ancestor;
        ancestor.colorIndex = readInteger(required(object, "colorIndex"), "colorIndex");
        ancestor.id = readUuid(required(object, "id"), "id");
        ancestor.name = readString(object, "name");
        ancestor.side = readSide(object);
        document.ancestors.push_back(std::move(ancestor));
    }
    document.segments.reserve(std::size_t(segments.size()));
    for (const QJsonValue& value : segments) {
        const QJsonObject object = asObject(value);
        PaintedSegment segment;
        if (!isAbsent(object, "ancestorID"))
            segment.ancestorID = readUuid(object.value(QStringLiteral("ancestorID")), "ancestorID");
        const QJsonValue cM = required(object, "centiMorgans");
        if (!cM.isDouble())
            throw Damaged(QStringLiteral("\"centiMorgans\" is not a number"));
        segment.centiMorgans = cM.toDouble();
        segment.chromosome = readInteger(required(object, "chromosome"), "chromosome");
        segment.end = readInteger(required(object, "end"), "end");
        segment.id = readUuid(required(object, "id"), "id");
        segment.matchName = readString(object, "matchName");
        segment.side = readSide(object);
        if (!isAbsent(object, "snps"))
            segment.snps = readInteger(object.value(QStringLiteral("snps")), "snps");
        segment.source = readString(object, "source");
        segment.start = readInteger(required(object, "start"), "start");
        document.segments.push_back(std::move(segment));
    }
    return document;
}

} // namespace ChromosomePainter
} // namespace sorvid
