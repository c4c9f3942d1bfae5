#include "views/kit/WorldOutline.h"

#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace sorvid::kit {

namespace {

constexpr char magic[] = "SNWORLD1";
constexpr std::size_t magicSize = sizeof(magic) - 1;
constexpr double unitsPerDegree = 100.0;
// More points than any outline holds; refuses a damaged count before anything is reserved.
constexpr std::uint64_t maximumPoints = 10'000'000;

class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.constData()))
        , m_size(std::size_t(bytes.size()))
    {
    }

    bool atEnd() const { return m_at == m_size; }

    std::optional<std::uint32_t> u32()
    {
        if (m_size - m_at < 4)
            return std::nullopt;
        const std::uint32_t value = std::uint32_t(m_data[m_at]) | std::uint32_t(m_data[m_at + 1]) << 8
                                  | std::uint32_t(m_data[m_at + 2]) << 16 | std::uint32_t(m_data[m_at + 3]) << 24;
        m_at += 4;
        return value;
    }

    std::optional<std::uint64_t> leb128()
    {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at == m_size)
                return std::nullopt;
            const unsigned char byte = m_data[m_at++];
            value |= std::uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        return std::nullopt;
    }

    std::optional<std::int64_t> zigzag()
    {
        const auto raw = leb128();
        if (!raw)
            return std::nullopt;
        return std::int64_t(*raw >> 1) ^ -std::int64_t(*raw & 1);
    }

    bool skipMagic()
    {
        if (m_size < magicSize || std::memcmp(m_data, magic, magicSize) != 0)
            return false;
        m_at = magicSize;
        return true;
    }

private:
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

bool readShapes(Reader& reader, std::vector<WorldOutline::Shape>& shapes)
{
    const auto count = reader.u32();
    if (!count || *count > maximumPoints)
        return false;
    shapes.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto points = reader.leb128();
        if (!points || *points > maximumPoints)
            return false;
        QPolygonF polygon;
        polygon.reserve(qsizetype(*points));
        std::int64_t x = 0;
        std::int64_t y = 0;
        for (std::uint64_t p = 0; p < *points; ++p) {
            const auto dx = reader.zigzag();
            const auto dy = reader.zigzag();
            // A step never crosses more than the world, which also keeps the sums far from overflow.
            if (!dx || !dy || *dx < -360 * unitsPerDegree || *dx > 360 * unitsPerDegree || *dy < -180 * unitsPerDegree
                || *dy > 180 * unitsPerDegree)
                return false;
            x += *dx;
            y += *dy;
            if (x < -360 * unitsPerDegree || x > 360 * unitsPerDegree || y < -90 * unitsPerDegree
                || y > 90 * unitsPerDegree)
                return false;
            polygon.append(QPointF(double(x) / unitsPerDegree, double(y) / unitsPerDegree));
        }
        shapes.push_back({polygon, polygon.boundingRect(), {}});
    }
    return true;
}

/// A ring's coast in pieces, cut where a step crosses more than half the world; empty without such a step.
std::vector<QPolygonF> coastOf(const QPolygonF& ring)
{
    std::vector<QPolygonF> pieces;
    QPolygonF piece;
    bool cut = false;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        if (i > 0 && std::abs(ring[i].x() - ring[i - 1].x()) > 180.0) {
            cut = true;
            if (piece.size() > 1)
                pieces.push_back(piece);
            piece.clear();
        }
        piece.append(ring[i]);
    }
    if (!cut)
        return {};
    if (piece.size() > 1)
        pieces.push_back(piece);
    return pieces;
}

} // namespace

std::optional<WorldOutline> WorldOutline::decode(const QByteArray& bytes)
{
    Reader reader(bytes);
    WorldOutline outline;
    if (!reader.skipMagic() || !readShapes(reader, outline.land) || !readShapes(reader, outline.borders)
        || !reader.atEnd())
        return std::nullopt;
    for (Shape& shape : outline.land)
        shape.coast = coastOf(shape.points);
    return outline;
}

const WorldOutline& WorldOutline::embedded()
{
    static const WorldOutline outline = [] {
        QFile file(QStringLiteral(":/world/world-outline.bin"));
        if (!file.open(QIODevice::ReadOnly))
            return WorldOutline{};
        return decode(file.readAll()).value_or(WorldOutline{});
    }();
    return outline;
}

} // namespace sorvid::kit
