#include "engine/painter/PainterStore.h"

#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QTextBoundaryFinder>

#include <system_error>

namespace sorvid {

PainterStoreEvents& PainterStoreEvents::shared()
{
    static auto* events = new PainterStoreEvents; // lives as long as the process
    return *events;
}

namespace ChromosomePainter {
namespace {

std::optional<std::filesystem::path>& folderOverrideSlot()
{
    static std::optional<std::filesystem::path> folder;
    return folder;
}

QString fileStem(const QString& owner)
{
    const QString lower = owner.toLower();
    QString stem;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, lower);
    qsizetype from = 0;
    while (graphemes.toNextBoundary() != -1) {
        const qsizetype to = graphemes.position();
        const QString grapheme = lower.mid(from, to - from);
        const char32_t first = grapheme.toUcs4().value(0);
        stem += QChar::isLetterOrNumber(first) ? grapheme : QStringLiteral("_");
        from = to;
    }
    return stem;
}

} // namespace

void setFolderOverride(std::optional<std::filesystem::path> folder)
{
    folderOverrideSlot() = std::move(folder);
}

std::filesystem::path folder()
{
    std::filesystem::path result;
    if (folderOverrideSlot()) {
        result = *folderOverrideSlot();
        std::error_code ignored;
        std::filesystem::create_directories(result, ignored);
        return result;
    }
    result = supportFolderLocation() / "chromosome-maps";
    try {
        ensurePrivateFolder(result);
    } catch (const Error&) {
        // reported by the read or write that follows
    }
    return result;
}

std::filesystem::path url(const QString& owner)
{
    return folder() / toPath(fileStem(owner) + QStringLiteral(".json"));
}

std::optional<ChromosomeMapDocument> load(const QString& owner)
{
    return loadFile(url(owner));
}

std::optional<ChromosomeMapDocument> loadFile(const std::filesystem::path& file)
{
    const auto bytes = readWholeFile(file);
    if (!bytes)
        return std::nullopt;
    return decode(*bytes);
}

void save(const ChromosomeMapDocument& document, const QString& owner)
{
    const std::filesystem::path path = url(owner);
    writeFileAtomically(path, encode(document));
    Q_EMIT PainterStoreEvents::shared().documentSaved(path);
}

void removeAll()
{
    const std::filesystem::path where = folder();
    std::optional<Error> failure;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(where, error)) {
        if (entry.path().extension() != ".json")
            continue;
        try {
            removeFileIfExists(entry.path());
        } catch (const Error& removal) {
            if (!failure)
                failure = removal;
        }
    }
    Q_EMIT PainterStoreEvents::shared().allRemoved();
    if (failure)
        throw *failure;
}

} // namespace ChromosomePainter
} // namespace sorvid
