#include "SaveLoop.h"

#include "engine/coordinates/LiftOverStore.h"
#include "engine/painter/PainterStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/http/HttpDownload.h"
#include "platform/tasks/Error.h"

#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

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
                // The body arrives in pieces into a file of its own beside the target, as a download does.
                const fs::path part = folder / (".download-" + std::to_string(round) + ".part");
                const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0)
                    return "cannot write " + part.string();
                DownloadedFile download(part);
                for (qsizetype at = 0; at < bytes.size(); at += 65536) {
                    const auto length = std::size_t(std::min<qsizetype>(65536, bytes.size() - at));
                    if (::write(fd, bytes.constData() + at, length) != ssize_t(length)) {
                        ::close(fd);
                        return "cannot write " + part.string();
                    }
                }
                ::close(fd);
                download.moveTo(target);
                break;
            }
            }
        }
    } catch (const Error& error) {
        return error.description().toStdString();
    }
}

} // namespace sorvid::robustness
