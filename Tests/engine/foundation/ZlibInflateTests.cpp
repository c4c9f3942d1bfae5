#include "BAMFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/ZlibInflate.h"
#include "support/TestDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace sorvid;

namespace {

QByteArray compress(const QByteArray& data, int windowBits)
{
    return test::deflateBytes(data, windowBits, Z_BEST_SPEED);
}

QByteArray gzipped(const QByteArray& data)
{
    return compress(data, 31);
}
QByteArray zlibWrapped(const QByteArray& data)
{
    return compress(data, 15);
}

QByteArray patterned(qsizetype size)
{
    QByteArray data(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : data) {
        state = state * 1103515245u + 12345u;
        c = char("ACGTN\n"[(state >> 16) % 6]);
    }
    return data;
}

QString errorOf(const QByteArray& input, bool gzip, std::int64_t limit = ZlibInflate::defaultMaximumOutput)
{
    try {
        ZlibInflate::inflate(input, gzip, limit);
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.kind(), FileStreamingError::Kind::invalidFormat);
        return error.detail();
    }
    return QStringLiteral("no error");
}

} // namespace

TEST(ZlibInflate, WholeOutputOfMembersAndLargeStreams)
{
    const QByteArray big = patterned(700000); // several 256 KiB steps
    EXPECT_EQ(ZlibInflate::inflate(gzipped(big), true), big);
    EXPECT_EQ(ZlibInflate::inflate(zlibWrapped(big), false), big);

    const QByteArray members = gzipped("first ") + gzipped("") + gzipped("second");
    EXPECT_EQ(ZlibInflate::inflate(members, true), QByteArray("first second"));

    // A BGZF file is a series of members ending in the empty block.
    EXPECT_EQ(ZlibInflate::inflate(test::bgzf(big, 60000), true), big);

    // zlib mode stops at the end of its stream.
    EXPECT_EQ(ZlibInflate::inflate(zlibWrapped("abc") + "trailing junk", false), QByteArray("abc"));
}

TEST(ZlibInflate, FailuresGiveNothing)
{
    const QByteArray good = gzipped(patterned(5000));
    const struct {
        const char* what;
        QByteArray input;
        bool gzip;
        const char* detail;
    } cases[] = {
        {"empty gzip", {}, true, "zlib-Fehler -5"},
        {"empty zlib", {}, false, "zlib-Fehler -5"},
        {"two zero bytes after the member", good + QByteArray(2, '\0'), true, "zlib-Fehler -3"},
        {"one stray byte after the member", good + QByteArray(1, 'x'), true, "zlib-Fehler -5"},
        {"zlib data in gzip mode", zlibWrapped("abc"), true, "zlib-Fehler -3"},
        {"gzip data in zlib mode", gzipped("abc"), false, "zlib-Fehler -3"},
        {"cut short", good.left(good.size() / 2), true, "zlib-Fehler -5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.input, c.gzip), QString::fromUtf8(c.detail)) << c.what;
}

TEST(ZlibInflate, OutputLimitStopsABomb)
{
    const QByteArray zeros(4 << 20, '\0');
    const QByteArray bomb = gzipped(zeros); // some KiB that inflate to 4 MiB
    EXPECT_LT(bomb.size(), 50000);
    EXPECT_EQ(errorOf(bomb, true, 1 << 20), QStringLiteral("zlib-Ausgabe zu groß."));
    EXPECT_EQ(ZlibInflate::inflate(bomb, true, 4 << 20).size(), zeros.size());
}

TEST(ZlibInflate, TextFromBase64)
{
    const QString text = QStringLiteral("Bäume über Flüsse\nzweite Zeile");
    const QString base64 = QString::fromLatin1(zlibWrapped(text.toUtf8()).toBase64());
    QString wrapped;
    for (qsizetype i = 0; i < base64.size(); i += 10)
        wrapped += base64.mid(i, 10) + QStringLiteral("\n ");
    EXPECT_EQ(ZlibInflate::text(base64), text);
    EXPECT_EQ(ZlibInflate::text(wrapped), text);

    EXPECT_EQ(ZlibInflate::text(QStringLiteral("A")), QString()); // undecodable
    EXPECT_EQ(ZlibInflate::text(QString::fromLatin1(QByteArray("not compressed").toBase64())), QString());
    EXPECT_EQ(ZlibInflate::text(QString::fromLatin1(gzipped("gzip").toBase64())), QString());
    EXPECT_EQ(ZlibInflate::text(QString::fromLatin1(zlibWrapped("\xff ok").toBase64())), QStringLiteral("\uFFFD ok"));
}
