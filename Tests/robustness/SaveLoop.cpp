#include "SaveLoop.h"

#include "engine/coordinates/LiftOverStore.h"
#include "engine/painter/PainterStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/http/HttpDownload.h"
#include "platform/tasks/Error.h"
#include "support/TestHttpServer.h"

#include <QUrl>
#include <QUuid>

#include <memory>

namespace fs = std::filesystem;

namespace sorvid::robustness {

namespace {

const QString painterOwner = QStringLiteral("Kill Test");

// Some megabytes whose every line says which of the two contents it belongs to, so that a torn file of
// the right length still shows.
QByteArray plainContent(char which)
{
    QByteArray line(127, which);
    line += '\n';
    QByteArray bytes;
    bytes.reserve(128 * 48'000);
    for (int i = 0; i < 48'000; ++i)
        bytes += line;
    return bytes;
}

ChromosomeMapDocument painterDocument(int segments)
{
    ChromosomeMapDocument document;
    for (int i = 0; i < segments; ++i) {
        PaintedSegment segment;
        segment.id = QUuid::fromString(QStringLiteral("{%1-2222-3333-4444-555555555555}").arg(10'000'000 + i));
        segment.matchName = QStringLiteral("Match %1").arg(i % 500);
        segment.chromosome = 1 + i % 23;
        segment.start = 1'000 + i;
        segment.end = 2'000'000 + i;
        segment.centiMorgans = 7.5;
        segment.source = QStringLiteral("list.csv");
        document.segments.push_back(segment);
    }
    return document;
}

// A chain of the first build with many blocks; offset tells the two apart.
QByteArray chainContent(int offset)
{
    constexpr int blocks = 200'000;
    QByteArray text = "chain 1000 chr1 249250621 + 1000 " + QByteArray::number(1000 + blocks * 20)
                    + " chr1 248956422 + " + QByteArray::number(1000 + offset) + " "
                    + QByteArray::number(1000 + offset + blocks * 20) + " 1\n";
    for (int i = 0; i + 1 < blocks; ++i)
        text += "10 10 10\n";
    text += "10\n\n";
    return text;
}

} // namespace

std::vector<std::pair<std::string, SaveKind>> saveKinds()
{
    return {{"atomic", SaveKind::atomic},
            {"painter", SaveKind::painter},
            {"install", SaveKind::install},
            {"download", SaveKind::download}};
}

std::pair<QByteArray, QByteArray> saveContents(SaveKind kind)
{
    switch (kind) {
    case SaveKind::painter:
        return {ChromosomePainter::encode(painterDocument(5'000)), ChromosomePainter::encode(painterDocument(5'500))};
    case SaveKind::install: return {chainContent(4000), chainContent(8000)};
    case SaveKind::atomic:
    case SaveKind::download: break;
    }
    return {plainContent('a'), plainContent('b')};
}

fs::path saveTarget(SaveKind kind, const fs::path& folder)
{
    switch (kind) {
    case SaveKind::painter: return ChromosomePainter::url(painterOwner);
    case SaveKind::install: return LiftOverStore::fileURL(GenomeBuild::grch37);
    case SaveKind::atomic: return folder / "document.json";
    case SaveKind::download: return folder / "reference.tsv";
    }
    return {};
}

std::string saveForever(SaveKind kind, const fs::path& folder)
{
    const auto [first, second] = saveContents(kind);
    const fs::path target = saveTarget(kind, folder);
    const ChromosomeMapDocument documents[] = {painterDocument(5'000), painterDocument(5'500)};
    const fs::path sources[] = {folder / "first.chain", folder / "second.chain"};
    std::unique_ptr<test::TestHttpServer> server;
    if (kind == SaveKind::download) {
        server = std::make_unique<test::TestHttpServer>();
        server->route("/first", {.body = first, .pieces = {65536}});
        server->route("/second", {.body = second, .pieces = {65536}});
    }
    if (kind == SaveKind::install) {
        writeFileAtomically(sources[0], first);
        writeFileAtomically(sources[1], second);
    }
    try {
        for (std::uint64_t round = 0;; ++round) {
            const int which = int(round % 2);
            const QByteArray& bytes = which == 0 ? first : second;
            switch (kind) {
            case SaveKind::atomic: writeFileAtomically(target, bytes); break;
            case SaveKind::painter: ChromosomePainter::save(documents[which], painterOwner); break;
            case SaveKind::install: LiftOverStore::shared().install(GenomeBuild::grch37, sources[which]); break;
            case SaveKind::download: {
                // Fetched from a local server into a part file beside the target and renamed over it, as a
                // reference download is.
                HttpRequest request;
                request.url =
                    QUrl(server->base() + (which == 0 ? QStringLiteral("/first") : QStringLiteral("/second")));
                downloadToFolder(request, folder).moveTo(target);
                break;
            }
            }
        }
    } catch (const std::exception& error) {
        return error.what();
    }
}

} // namespace sorvid::robustness
