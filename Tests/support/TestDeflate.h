#pragma once
// Compressed bytes for fixtures: raw deflate, zlib or gzip of any bytes in one call, so that tests of the
// readers can build their inputs without any outside tool.

#include <QByteArray>

#include <zlib.h>

namespace sorvid::test {

/// data deflated in one Z_FINISH step at level (Z_DEFAULT_COMPRESSION or 0 to 9) with windowBits as
/// deflateInit2 takes them: -15 for raw deflate, 15 for a zlib stream, 31 for one gzip member. With
/// Z_FULL_FLUSH for flush, the stream stops unfinished after data, at a point from which nothing refers back.
inline QByteArray deflateBytes(const QByteArray& data, int windowBits, int level, int flush = Z_FINISH)
{
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size())) + 64), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, flush);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace sorvid::test
