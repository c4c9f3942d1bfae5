#include "engine/painter/PainterDocument.h"

#include "engine/content/Localization.h"
#include "platform/tasks/Error.h"
#include "platform/text/Format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace sorvid {

QString rawValue(ParentalSide side)
{
    switch (side) {
    case ParentalSide::paternal: return QStringLiteral("paternal");
    case ParentalSide::maternal: return QStringLiteral("maternal");
    case ParentalSide::unknown: break;
    }
    return QStringLiteral("unknown");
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

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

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

QByteArray encode(const ChromosomeMapDocument& document)
{
    QJsonArray ancestors;
    for (const PaintedAncestor& ancestor : document.ancestors) {
        QJsonObject object; // QJsonObject keeps its keys sorted, as the file wants them
        object.insert(QStringLiteral("colorIndex"), qint64(ancestor.colorIndex));
        object.insert(QStringLiteral("id"), uuidText(ancestor.id));
        object.insert(QStringLiteral("name"), ancestor.name);
        object.insert(QStringLiteral("side"), rawValue(ancestor.side));
        ancestors.append(object);
    }
    QJsonArray segments;
    for (const PaintedSegment& segment : document.segments) {
        if (!std::isfinite(segment.centiMorgans))
            throw Error(QStringLiteral("The segment of %1 on chromosome %2 has no valid length in cM.")
                            .arg(segment.matchName)
                            .arg(segment.chromosome));
        QJsonObject object;
        if (segment.ancestorID)
            object.insert(QStringLiteral("ancestorID"), uuidText(*segment.ancestorID));
        object.insert(QStringLiteral("centiMorgans"), segment.centiMorgans);
        object.insert(QStringLiteral("chromosome"), qint64(segment.chromosome));
        object.insert(QStringLiteral("end"), qint64(segment.end));
        object.insert(QStringLiteral("id"), uuidText(segment.id));
        object.insert(QStringLiteral("matchName"), segment.matchName);
        object.insert(QStringLiteral("side"), rawValue(segment.side));
        if (segment.snps)
            object.insert(QStringLiteral("snps"), qint64(*segment.snps));
        object.insert(QStringLiteral("source"), segment.source);
        object.insert(QStringLiteral("start"), qint64(segment.start));
        segments.append(object);
    }
    QJsonObject top;
    top.insert(QStringLiteral("ancestors"), ancestors);
    top.insert(QStringLiteral("segments"), segments);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

ChromosomeMapDocument decode(const QByteArray& bytes)
{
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
